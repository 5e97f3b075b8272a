// The bonus game on the in-game screen: its pieces cross the cleared board and a
// real click catches one, which flies to the pig and scores on arrival.
#include "GameFieldWndWorld.h"

#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/BonusGame1Fishka.h"

#include <vector>

namespace
{
class BonusGame1LookTest : public GameFieldWndWorld
{
protected:
    // A good flying piece well inside the bounds with no other flying piece near it, or null:
    // one press may catch every piece it reaches, so the press on this one catches it alone.
    BonusGame1Fishka* CatchableFishka()
    {
        const GameLogicConfig& config = g_gameLogic->GetConfig();
        const std::vector<BonusGame1Fishka*> flying = FlyingFishkas();
        for (BonusGame1Fishka* f : flying)
            if (f->IsGood() && config.BonusGame1FieldBounds.Contains(f->GetPos()) && f->GetPos().y > 150.0f &&
                f->GetPos().y < 620.0f && IsAlone(f, flying, 3.0f * config.BonusGame1FishkaRadius))
                return f;
        return nullptr;
    }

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
    EXPECT_EQ(target->GetState(), BonusGame1Fishka::STATE_CAUGHT);
    ASSERT_TRUE(FramesUntil([&] { return screen->GetWorld().GetStats().GetTargetBlown() > blownBefore; }, 2 * SECOND));
    EXPECT_GT(screen->GetWorld().GetStats().GetTargetScore(), 0);
}
} // namespace
