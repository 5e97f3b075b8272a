// Screenshots of the in-game screen for a look (build folder, "screenshots"): the
// board at rest with the first tutorial, mid-cascade with banners, with special
// pieces, a blow's banners a quarter second apart, a cascade's combo banner and
// every tutorial card of play. The tests check only that the frames were drawn
// and saved, and that they show what they are named after.
#include "GameFieldWndWorld.h"
#include "framework/Application.h"
#include "gamelogic/GroupScoreObj.h"
#include "platform/EngineTesting.h"
#include "screens/TutorialDisplayer.h"

#include <string>
#include <vector>

namespace
{
class GameFieldWndLookTest : public GameFieldWndWorld
{
protected:
    // A live banner of a combo step, well shown and clear of the score banners, or null.
    GroupScoreObj* ClearComboBanner()
    {
        std::vector<GroupScoreObj*> banners;
        for (Obj* o : screen->GetObjContainer())
            if (auto* banner = dynamic_cast<GroupScoreObj*>(o); banner && banner->IsAlive())
                banners.push_back(banner);
        const auto clear = [&](const GroupScoreObj* combo) {
            for (const GroupScoreObj* other : banners)
                if (other->GetKind() == GroupScoreObj::KIND_SCORE &&
                    (other->GetPos() - combo->GetPos()).Length() < 80.0f)
                    return false;
            return combo->GetAlpha() > 0.8f;
        };
        for (GroupScoreObj* banner : banners)
            if (banner->GetKind() == GroupScoreObj::KIND_COMBO_NUMBER && clear(banner))
                return banner;
        return nullptr;
    }
    static int SecondsToFrames(float seconds) { return static_cast<int>(seconds * SECOND) + 1; }
};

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
TEST_F(GameFieldWndLookTest, AComboBannerOverACascade)
{
    ASSERT_TRUE(PlayUntilIdle());
    screen->HideTutorial();
    screen->HideHint();
    GroupScoreObj* banner = nullptr;
    for (int turn = 0; turn < 20 && !banner; ++turn)
    {
        ASSERT_TRUE(PlayUntilIdle());
        ASSERT_TRUE(PlayHintByMouse());
        FramesUntil([&] { return (banner = ClearComboBanner()) != nullptr || ReadyToTurn(); }, 20 * SECOND);
    }
    ASSERT_NE(banner, nullptr) << "no combo banner in the clear in twenty turns";
    EXPECT_EQ(std::string(banner->GetText()).back(), 'q');
    Draw(true);
    Frames(1);
    EXPECT_TRUE(SaveScreenshot("gamefield_combo_banner"));
}

TEST_F(GameFieldWndLookTest, EveryTutorialCardOfPlayOverTheBoard)
{
    ASSERT_TRUE(PlayUntilIdle());
    const int shown = SecondsToFrames(g_gameLogic->GetConfig().TutorialFadeInTime);
    // The first one shows by itself; the bonus game's card shows in the bonus game.
    for (int type : {TUTORIAL_INTRO_1, TUTORIAL_INTRO_2, TUTORIAL_BOMB, TUTORIAL_BLOCKED, TUTORIAL_WHITE,
                     TUTORIAL_INTRO_3, TUTORIAL_ONECOLORED, TUTORIAL_GOLDEN})
    {
        if (type != TUTORIAL_INTRO_1)
        {
            screen->HideTutorial();
            screen->ShowTutorial(type);
        }
        ASSERT_TRUE(FramesUntil([&] { return screen->GetCurTutorial() == type; }, SECOND)) << type;
        Frames(shown);
        Draw(true);
        Frames(1);
        EXPECT_TRUE(SaveScreenshot("tutorial_" + std::to_string(type)));
        Draw(false);
    }
}
} // namespace

namespace
{
class GameFieldWndDebugTest : public GameFieldWndWorld
{
protected:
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
