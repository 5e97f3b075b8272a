// Each pop-up drawn at the height of its show over the in-game backdrop, saved
// beside the tests for a look; each must change what the screen shows.
#include "WidgetsWorld.h"

#include <functional>

#include "framework/EngineConfig.h"
#include "gamelogic/GameLogic.h"
#include "screens/BonusGame1CompleteWnd.h"
#include "screens/BonusGame1InfoWnd.h"
#include "screens/CongratulationsWnd.h"
#include "screens/GotTrophyWnd.h"
#include "screens/LevelBeginWnd.h"
#include "screens/LevelCompleteWnd.h"
#include "screens/NoMovesWnd.h"
#include "screens/ReadyGoWnd.h"

namespace
{
// Draws two full-screen sprites in a host window and keeps that bare frame, then takes the pop-ups
// in turn from a table of factories. Each is registered under its id, pushed over the host, run
// for a few frames and compared with the bare frame pixel by pixel. The bare frame is read once,
// so each pop-up has to be popped before the next is pushed.
class PopupLooksTest : public WidgetsWorld
{
};

TEST_F(PopupLooksTest, EveryPopupDrawsOverTheBoard)
{
    Wnd* backdrop = AddHost();
    backdrop->AddObj(
        new StaticSpriteObj("gfx/game/background.png", ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize()));
    backdrop->AddObj(
        new StaticSpriteObj("gfx/levels/bg01.png", ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize()));
    g_gui->PushWindow(HOST_ID, false, true);
    Frames(1);
    int width = 0, height = 0;
    const std::vector<DWORD> bare = EngineTesting::ReadFrame(&width, &height);

    // A factory makes its window only when its turn comes, and calls such as SetLevel or SetTrophy
    // are done before the window is added and pushed.
    struct Case
    {
        const char* name;
        int id;
        std::function<Wnd*()> make;
    } cases[] = {
        {"level_begin", WND_LEVEL_BEGIN,
         [] {
             auto* w = new LevelBeginWnd();
             w->SetLevel();
             return w;
         }},
        {"ready_go", WND_READY_GO, [] { return new ReadyGoWnd(); }},
        {"level_complete", WND_LEVEL_COMPLETE, [] { return new LevelCompleteWnd(); }},
        {"no_moves", WND_NO_MOVES, [] { return new NoMovesWnd(); }},
        {"congratulations", WND_CONGRATULATIONS, [] { return new CongratulationsWnd(); }},
        {"bonus_info", WND_BONUS_GAME1_INFO, [] { return new BonusGame1InfoWnd(); }},
        {"bonus_lost", WND_BONUS_GAME1_COMPLETE,
         [] {
             auto* w = new BonusGame1CompleteWnd();
             w->SetSuccess(false);
             return w;
         }},
        {"got_trophy", WND_GOT_TROPHY,
         [] {
             auto* w = new GotTrophyWnd();
             w->SetTrophy(3);
             return w;
         }},
    };
    for (const Case& c : cases)
    {
        Wnd* wnd = c.make();
        g_gui->AddWindow(c.id, wnd);
        g_gui->PushWindow(c.id, false, false);
        // Past every fade-in of the shipped data, before any fade-out.
        Frames(5);
        SaveScreenshot(std::string("popup_") + c.name);
        const std::vector<DWORD> shown = EngineTesting::ReadFrame(&width, &height);
        int changed = 0;
        // The mask drops the top byte, so only colour counts. bare is indexed by the length of
        // shown, so both frames must have one size.
        for (size_t i = 0; i < shown.size(); ++i)
            changed += (shown[i] & 0xFFFFFF) != (bare[i] & 0xFFFFFF) ? 1 : 0;
        // More than a fiftieth must differ: for an 800 by 600 frame, over 9600 pixels.
        EXPECT_GT(changed, int(shown.size() / 50)) << c.name;
        g_gui->PopWindow(c.id);
    }
}
} // namespace
