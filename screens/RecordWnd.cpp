/*
 * Stacks the dimmer, the panel at depth 1 and Ok at the caller's depth; the dimmer becomes the
 * window's background only when asked.
 */
#include "screens/RecordWnd.h"

#include "gamelogic/GameLogic.h"
#include "screens/DialogFrame.h"

namespace
{
const float PANEL_Z = 1.0f;
} // namespace

RecordWnd::RecordWnd(const char* section, Panel panel, float okZ, bool dimmerIsBackground) : DialogWnd(section)
{
    StaticSpriteObj* dimmer = AddDimmer(*this);
    AddCentredPicture(*this, panel == PANEL_OWN_IMAGE ? Keys().Picture("Image") : GameCfg().Wnd1024x1024Path, PANEL_Z);
    AddOkButton(okZ);
    if (dimmerIsBackground)
        SetBackground(dimmer);
}
