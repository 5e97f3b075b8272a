// Start-up's second half on the real data: the loading screen draws its
// picture for one frame, then the loader builds what the screens need and
// opens the main menu.
#include "tests/support/GameWorld.h"

#include "framework/Wnd.h"
#include "platform/EngineTesting.h"
#include "screens/QuilloryLoader.h"

namespace
{
class LoaderTest : public GameWorld
{
};

TEST_F(LoaderTest, LoadingScreenDrawsOneFrameAndLeavesOnlyTheRoot)
{
    g_gui->GetConfig().GetSection("RootWnd").SetInt(0, "ShowLogo");
    QuilloryLoader loader;
    g_gui->AddWindow(WND_ROOT, new Wnd(nullptr, false));
    g_gui->PushWindow(WND_ROOT, false, true);
    loader.ShowLoadingScreen();
    SaveScreenshot("loading");
    EXPECT_EQ(WND_ROOT, g_gui->GetTopWindow()->id);
    // The centre shows the loading picture, not the black clear colour.
    EXPECT_NE(0u, EngineTesting::ReadPixel(512, 384) & 0x00FFFFFF);
}

TEST_F(LoaderTest, RootWindowRunsTheWholeLoaderAndOpensTheMainMenu)
{
    g_gui->GetConfig().GetSection("RootWnd").SetInt(0, "ShowLogo");
    QuilloryLoader loader;
    // Animations, fonts, sounds, every window and the cursor load from the built data.
    ASSERT_NO_THROW(g_gui->CreateRootWindow(&loader));
    EXPECT_NE(nullptr, g_gui->GetWindow(WND_LOADING));
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
    for (int id :
         {WND_OPTIONS, WND_CREDITS, WND_REALLY_QUIT, WND_START_NEW_GAME, WND_CONTINUE_LAST_GAME, WND_GAME_MENU})
        EXPECT_NE(nullptr, g_gui->GetWindow(id)) << id;
    EXPECT_NO_THROW(Frames(3));
    EXPECT_EQ(WND_MAIN_MENU, g_gui->GetTopWindowId());
}
} // namespace
