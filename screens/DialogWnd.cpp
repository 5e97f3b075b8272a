/*
 * Builds a dialog from the keys of its section: derived windows call the Add helpers, and a click
 * on the stored Ok button hides the window.
 */
#include "screens/DialogWnd.h"

#include "base/FormattedException.h"
#include "framework/Config.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"

DialogWnd::DialogWnd(const char* section) : Wnd(section, true) {}

void DialogWnd::OnControlClicked(Obj* o)
{
    // In a window without Ok m_okButton is null, so without the first test a null o would match it
    // and hide the window.
    if (o && o == m_okButton)
        Hide();
}

void DialogWnd::AddPicture(const char* pathKey, const char* posKey, float z)
{
    auto* picture = new StaticSpriteObj(Keys().Picture(pathKey), Keys().Pos(posKey));
    picture->SetZ(z);
    AddObj(picture);
}

Button* DialogWnd::AddButton(const std::string& spritePath, const char* posKey, float z)
{
    auto* button = new Button(spritePath, Keys().Pos(posKey), z, true);
    AddControl(button);
    return button;
}

void DialogWnd::AddOkButton(float z)
{
    m_okButton = AddButton(GameCfg().BtnOkPath, "BtnOkPos", z);
    SetDefaultControl(m_okButton);
    SetCancelControl(m_okButton);
}
