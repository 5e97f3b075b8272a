/*
 * Hangs a picture for each gained trophy on a fresh show and takes them down in ResetState, which
 * must run before the next fresh show.
 */
#include "screens/TrophiesWnd.h"

#include <string>

#include "base/FormattedException.h"
#include "framework/Config.h"
#include "framework/Obj.h"
#include "gamelogic/GameLogic.h"

namespace
{
const float OK_Z = 3.0f;
const float TROPHY_Z = 2.0f;
} // namespace

TrophiesWnd::TrophiesWnd()
    : RecordWnd("TrophiesWnd", PANEL_OWN_IMAGE, OK_Z, false), m_trophyButtonsScale(Keys().Scale("TrophyButtonsScale"))
{
    // Kept in the section for the sockets' hit circles, which the cabinet does not use.
    Keys().Distance("TrophyButtonsRadius");
    // Types count from 0 but keys from 1: type 0 reads "Trophy1ButtonPos".
    for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
        m_trophyPos[t] = Keys().Pos("Trophy" + std::to_string(t + 1) + "ButtonPos");
}

TrophiesWnd::~TrophiesWnd() = default;

void TrophiesWnd::Show(Wnd* from)
{
    RecordWnd::Show(from);
    // Coming back from a window above, the pictures still hang; adding them again would trip the
    // assertion below.
    if (from)
        return;
    for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
    {
        ASSERT(!m_trophyButtons[t]);
        if (ThePlayer().IsTrophyGained(t))
            ShowTrophy(t);
    }
}

void TrophiesWnd::ShowTrophy(int trophyType)
{
    auto* trophy = new StaticSpriteObj(GameCfg().GetTrophyImgPath(trophyType), m_trophyPos[trophyType]);
    trophy->SetAlpha(0.0f);
    trophy->SetSize(trophy->GetSize() * m_trophyButtonsScale);
    trophy->SetZ(TROPHY_Z);
    AddObj(trophy);
    m_trophyButtons[trophyType] = trophy;
}

void TrophiesWnd::ResetState()
{
    // The loop variable is a reference to the pointer, so clearing it empties the slot in the
    // array.
    for (StaticSpriteObj*& trophy : m_trophyButtons)
    {
        if (trophy)
            trophy->Kill();
        trophy = nullptr;
    }
    RecordWnd::ResetState();
}
