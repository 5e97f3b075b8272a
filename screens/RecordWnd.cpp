#include "screens/RecordWnd.h"

#include "framework/Config.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/DialogFrame.h"

namespace
{
const float PANEL_Z = 1.0f;
} // namespace

RecordWnd::RecordWnd(const char* section, Panel panel, float okZ, bool dimmerIsBackground) : Wnd(section, true)
{
    StaticSpriteObj* dimmer = AddDimmer(*this);
    AddCentredPicture(
        *this, panel == PANEL_OWN_IMAGE ? _ConfigSection()->GetString("Image") : GameCfg().Wnd1024x1024Path, PANEL_Z);
    m_btnOk = new Button(GameCfg().BtnOkPath, _ConfigSection()->GetVector2("BtnOkPos"), okZ, true);
    AddControl(m_btnOk);
    SetDefaultControl(m_btnOk);
    SetCancelControl(m_btnOk);
    if (dimmerIsBackground)
        SetBackground(dimmer);
}

void RecordWnd::OnControlClicked(Obj* o)
{
    if (o == m_btnOk)
        Hide();
}
