// The score control prints its board's shown score as it counts up,
// and 0 for a board without statistics.
#include <gtest/gtest.h>

#include <string>

#include "framework/FontServer.h"
#include "platform/hgefont.h"
#include "screens/ScoreWnd.h"
#include "tests/support/BoardWorld.h"
#include "tests/support/HeadlessGame.h"

namespace
{
TEST(ScoreWndTest, PrintsTheBoardsShownScoreAsItCountsUp)
{
    HeadlessGame game("scorewnd");
    // Stops here if the start failed, since the lines below use g_app and the loaded resources.
    ASSERT_TRUE(game.IsStarted());
    HeadlessGame::LoadResources();
    BoardWorld world;
    ScoreWnd score(12, g_app->GetFontServer()->GetFont(FONT_SCORE), &world.TheField());
    EXPECT_EQ(12, score.id);
    EXPECT_FLOAT_EQ(30.0f, score.rect.y2 - score.rect.y1);
    score.Update(HeadlessGame::STEP);
    EXPECT_STREQ("0", score.GetText());

    world.Stats().AddBlownFishkaDebug(1234);
    // The statistics step before the control, because the control's text changes only in its own
    // Update.
    world.Stats().Update(HeadlessGame::STEP);
    score.Update(HeadlessGame::STEP);
    const int counting = world.Stats().GetShownScore();
    // Strictly between 0 and 1234, so the comparison below can tell the shown score from its
    // target.
    ASSERT_GT(counting, 0);
    ASSERT_LT(counting, 1234);
    EXPECT_EQ(std::to_string(counting), score.GetText()) << "the shown score, not its target";
    // The cap of 600 steps makes a stalled count fail at the last check instead of hanging the
    // test.
    for (int i = 0; i < 600 && world.Stats().GetShownScore() < 1234; ++i)
        world.Stats().Update(HeadlessGame::STEP);
    // The control slept through the loop, so this one update must take its text straight to 1234.
    score.Update(HeadlessGame::STEP);
    EXPECT_STREQ("1234", score.GetText());

    const Field bare(4, 4, nullptr);
    ScoreWnd none(13, nullptr, &bare);
    none.Update(HeadlessGame::STEP);
    EXPECT_STREQ("0", none.GetText());
}
} // namespace
