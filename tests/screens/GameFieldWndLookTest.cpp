// Screenshots of the in-game screen for a look (build folder, "screenshots"): the
// board at rest with the first tutorial, mid-cascade with banners, with special
// pieces, and a blow's banners a quarter second apart. The tests check only that
// the frames were drawn and saved.
#include "GameFieldWndWorld.h"
#include "gamelogic/GroupScoreObj.h"

namespace
{
using GameFieldWndLookTest = GameFieldWndWorld;

TEST_F(GameFieldWndLookTest, BoardAtRestMidCascadeAndWithSpecialPieces)
{
    ASSERT_TRUE(PlayUntilIdle());
    Frames(SECOND / 2);
    Draw(true);
    Frames(1);
    SaveScreenshot("gamefield_tutorial");
    Draw(false);

    for (int kind : {EXTRA_BOMB, EXTRA_BLOCKED, EXTRA_WHITE, EXTRA_ONECOLORED, EXTRA_PAIRED, EXTRA_PAIRED})
        screen->DebugForceExtraElem(kind);
    screen->HideTutorial();
    screen->HideHint();
    Frames(SECOND);
    Draw(true);
    Frames(1);
    SaveScreenshot("gamefield_special");
    Draw(false);

    ASSERT_TRUE(PlayHintByMouse());
    FramesUntil([this] { return !TheField().IsIdle(); }, SECOND);
    Frames(SECOND / 3);
    Draw(true);
    Frames(1);
    SaveScreenshot("gamefield_cascade");
    EXPECT_TRUE(std::filesystem::exists(std::string(GAME_BUILD_DIR) + "/screenshots/gamefield_cascade.png"));
}

TEST_F(GameFieldWndLookTest, BannersOfABlowInSequence)
{
    ASSERT_TRUE(PlayUntilIdle());
    screen->HideTutorial();
    ASSERT_TRUE(PlayHintByMouse());
    const auto bannerShown = [this] {
        for (Obj* o : screen->GetObjContainer())
            if (dynamic_cast<GroupScoreObj*>(o) && o->IsAlive())
                return true;
        return false;
    };
    ASSERT_TRUE(FramesUntil(bannerShown, 3 * SECOND));
    Draw(true);
    for (int i = 0; i < 4; ++i)
    {
        Frames(SECOND / 4);
        SaveScreenshot("gamefield_banners_" + std::to_string(i));
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(GAME_BUILD_DIR) + "/screenshots/gamefield_banners_3.png"));
}
} // namespace
