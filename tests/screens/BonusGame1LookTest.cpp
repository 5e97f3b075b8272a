// The bonus game on the in-game screen: its pieces cross the cleared board and a
// real click catches one, which flies to the pig and scores on arrival; for a
// look, its tutorial card, the combo banner of a third catch, and the caption of
// a game lost on a spiky piece.
#include "GameFieldWndWorld.h"

#include "framework/Obj.h"
#include "framework/SpritesServer.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"
#include "gamelogic/GroupScoreObj.h"
#include "gamelogic/LevelProps.h"
#include "screens/BonusGame1CompleteWnd.h"

#include <string>
#include <vector>

namespace
{
class BonusGame1LookTest : public GameFieldWndWorld
{
protected:
    // A good flying piece well inside the bounds with no other flying piece near it, or null:
    // one press may catch every piece it reaches, so the press on this one catches it alone.
    BonusGame1Fishka* CatchableFishka(bool good = true)
    {
        const GameLogicConfig& config = g_gameLogic->GetConfig();
        const std::vector<BonusGame1Fishka*> flying = FlyingFishkas();
        for (BonusGame1Fishka* f : flying)
            if (f->IsGood() == good && config.BonusGame1FieldBounds.Contains(f->GetPos()) && f->GetPos().y > 150.0f &&
                f->GetPos().y < 620.0f && IsAlone(f, flying, 3.0f * config.BonusGame1FishkaRadius))
                return f;
        return nullptr;
    }
    // A press and release on the piece where it flies now.
    void Press(const BonusGame1Fishka* f)
    {
        const Vector2 at = f->GetPos();
        MouseTo(at.x, at.y);
        MouseButton(true);
        Frames(1);
        MouseButton(false);
        Frames(1);
    }
    bool UntilBonusGame()
    {
        if (!PlayUntilIdle())
            return false;
        screen->DebugCompleteLevel();
        return UntilState(GameFieldWnd::STATE_BONUS_GAME, 30 * SECOND);
    }
    // One frame drawn and saved.
    void Shot(const std::string& name)
    {
        Draw(true);
        Frames(1);
        EXPECT_TRUE(SaveScreenshot(name));
        Draw(false);
    }
    static int SecondsToFrames(float seconds) { return static_cast<int>(seconds * SECOND) + 1; }

private:
    std::vector<BonusGame1Fishka*> FlyingFishkas()
    {
        std::vector<BonusGame1Fishka*> flying;
        for (Obj* o : screen->GetObjContainer())
            if (auto* f = dynamic_cast<BonusGame1Fishka*>(o);
                f && f->IsAlive() && f->GetState() == BonusGame1Fishka::STATE_FLYING)
                flying.push_back(f);
        return flying;
    }
    // Two reaches apart and then some, for the frames the pieces move before the press lands.
    static bool IsAlone(const BonusGame1Fishka* f, const std::vector<BonusGame1Fishka*>& flying, float distance)
    {
        for (const BonusGame1Fishka* other : flying)
            if (other != f && (other->GetPos() - f->GetPos()).Length() < distance)
                return false;
        return true;
    }
};

TEST_F(BonusGame1LookTest, AClickedPieceFliesToThePigAndScores)
{
    ASSERT_TRUE(UntilBonusGame());
    BonusGame1Fishka* target = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (target = CatchableFishka()) != nullptr; }, 20 * SECOND));
    Shot("bonus_game");
    const int blownBefore = screen->GetWorld().GetStats().GetTargetBlown();
    Press(target);
    BonusGame1Field* game = screen->GetWorld().GetBonusGameField();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetCaught(), 1);
    EXPECT_EQ(target->GetState(), BonusGame1Fishka::STATE_CAUGHT);
    ASSERT_TRUE(FramesUntil([&] { return screen->GetWorld().GetStats().GetTargetBlown() > blownBefore; }, 2 * SECOND));
    EXPECT_GT(screen->GetWorld().GetStats().GetTargetScore(), 0);
}

TEST_F(BonusGame1LookTest, ItsCardThenAThirdCatchsComboBanner)
{
    ASSERT_TRUE(UntilBonusGame());
    const GameLogicConfig& config = g_gameLogic->GetConfig();
    ASSERT_TRUE(FramesUntil([this] { return screen->GetCurTutorial() == TUTORIAL_BONUS_GAME; }, SECOND));
    Frames(SecondsToFrames(config.TutorialFadeInTime));
    Shot("tutorial_" + std::to_string(TUTORIAL_BONUS_GAME));

    BonusGame1Field* game = screen->GetWorld().GetBonusGameField();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 60 * SECOND && game->GetCaught() < config.BonusGame1NumFishkasForAddCombo; ++i)
        if (BonusGame1Fishka* target = CatchableFishka())
            Press(target);
        else
            Frames(1);
    ASSERT_EQ(game->GetCaught(), config.BonusGame1NumFishkasForAddCombo);
    const GroupScoreObj* banner = nullptr;
    for (Obj* o : screen->GetObjContainer())
        if (auto* b = dynamic_cast<GroupScoreObj*>(o);
            b && b->IsAlive() && b->GetKind() == GroupScoreObj::KIND_COMBO_NUMBER)
            banner = b;
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(std::string(banner->GetText()).back(), 'q');
    // The pointer off the banner, as a player's hand moves on to the next piece.
    MouseTo(banner->GetPos().x + 120.0f, banner->GetPos().y + 120.0f);
    Frames(SecondsToFrames(config.ComboNumBannerEmergeTime) - 1);
    Shot("bonus_combo_banner");
}

TEST_F(BonusGame1LookTest, AClickOnASpikyPieceEndsItUnderItsOwnCaption)
{
    // Every piece spiky: the first one in reach is clicked.
    globals.CurLevel().BonusGame1BadProbability = 1.0f;
    ASSERT_TRUE(UntilBonusGame());
    BonusGame1Fishka* spiky = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (spiky = CatchableFishka(false)) != nullptr; }, 20 * SECOND));
    Press(spiky);
    ASSERT_TRUE(UntilTop(WND_BONUS_GAME1_COMPLETE, 5 * SECOND));
    auto* result = static_cast<BonusGame1CompleteWnd*>(g_gui->GetWindow(WND_BONUS_GAME1_COMPLETE));
    const std::string lost = g_gui->GetConfig().GetSection("BonusGame1CompleteWnd").GetString("ImageBad");
    SpritesServer& sprites = *g_app->GetSpritesServer();
    EXPECT_EQ(sprites.GetSprite(result->GetImage()->GetSpriteId())->GetTexture(), sprites.GetTexture(lost));
    Frames(SecondsToFrames(g_gui->GetConfig().GetSection("BonusGame1CompleteWnd").GetFloat("AppearTime")));
    Shot("bonus_lost");
}
} // namespace
