// Screenshots of the in-game screen for a look (build folder, "screenshots"): the
// board at rest with the first tutorial, mid-cascade with banners, with special
// pieces, and a blow's banners a quarter second apart. The tests check only that
// the frames were drawn and saved.
#include "GameFieldWndWorld.h"
#include "gamelogic/GroupScoreObj.h"
#include "framework/Application.h"
#include "platform/EngineTesting.h"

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

namespace
{
class GameFieldWndDebugTest : public GameFieldWndWorld
{
protected:
    static GameLogicConfig& Tune() { return const_cast<GameLogicConfig&>(g_gameLogic->GetConfig()); }

    // The debug figures alone, drawn over black.
    void DrawDebugInfo()
    {
        m_hge->Gfx_BeginScene(0);
        m_hge->Gfx_Clear(0);
        g_app->ApplyScreenTransform();
        screen->RenderDebugInfo();
        m_hge->Gfx_EndScene();
    }
    // Lit pixels in the design box at p, size 40 x 24.
    int LitAt(const Vector2& p)
    {
        int width = 0, height = 0;
        const std::vector<DWORD> frame = EngineTesting::ReadFrame(&width, &height);
        const float scale = width / g_app->GetEngineConfig()->GetDefaultScreenSize().x;
        int lit = 0;
        for (int y = int(p.y * scale); y < int((p.y + 24.0f) * scale) && y < height; ++y)
            for (int x = int(p.x * scale); x < int((p.x + 40.0f) * scale) && x < width; ++x)
                lit += (frame[size_t(y) * width + x] & 0xFFFFFF) != 0;
        return lit;
    }
};

TEST_F(GameFieldWndDebugTest, DebugInfoWritesTheChosenFigureOnEveryCell)
{
    ASSERT_TRUE(PlayUntilIdle());
    const Vector2 cellText = CellPos(InnerCell()) - Vector2(20.0f, 20.0f);
    const Vector2 idleFlag(150.0f, 10.0f);
    for (int mode : {0, 1, 2, 3})
    {
        Tune().FieldDebugMode = mode;
        DrawDebugInfo();
        EXPECT_EQ(mode != 0, LitAt(cellText) > 0) << "mode " << mode;
        EXPECT_GT(LitAt(idleFlag), 0) << "mode " << mode;
    }
}
} // namespace
