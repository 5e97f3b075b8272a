// The bonus game on the in-game screen: its pieces cross the cleared board and a
// real click catches one, which flies to the pig and scores on arrival.
#include "GameFieldWndWorld.h"

#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"

namespace
{
class BonusGame1LookTest : public GameFieldWndWorld
{
protected:
    // A good flying piece well inside the bounds, or null.
    BonusGame1Fishka* CatchableFishka()
    {
        const Polygon& bounds = g_gameLogic->GetConfig().BonusGame1FieldBounds;
        for (Obj* o : screen->GetObjContainer())
            if (auto* f = dynamic_cast<BonusGame1Fishka*>(o);
                f && f->IsAlive() && f->IsGood() && f->GetState() == BonusGame1Fishka::STATE_FLYING &&
                bounds.Contains(f->GetPos()) && f->GetPos().y > 150.0f && f->GetPos().y < 620.0f)
                return f;
        return nullptr;
    }
};

TEST_F(BonusGame1LookTest, AClickedPieceFliesToThePigAndScores)
{
    ASSERT_TRUE(PlayUntilIdle());
    screen->DebugCompleteLevel();
    ASSERT_TRUE(UntilState(GameFieldWnd::STATE_BONUS_GAME, 30 * SECOND));
    BonusGame1Fishka* target = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (target = CatchableFishka()) != nullptr; }, 20 * SECOND));
    Draw(true);
    Frames(1);
    EXPECT_TRUE(SaveScreenshot("bonus_game"));
    Draw(false);
    const int blownBefore = screen->GetWorld().GetStats().GetTargetBlown();
    const Vector2 at = target->GetPos();
    MouseTo(at.x, at.y);
    MouseButton(true);
    Frames(1);
    MouseButton(false);
    Frames(1);
    BonusGame1Field* game = screen->GetWorld().GetBonusGameField();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetCaught(), 1);
    ASSERT_TRUE(FramesUntil([&] { return screen->GetWorld().GetStats().GetTargetBlown() > blownBefore; }, 2 * SECOND));
    EXPECT_GT(screen->GetWorld().GetStats().GetTargetScore(), 0);
}
} // namespace
