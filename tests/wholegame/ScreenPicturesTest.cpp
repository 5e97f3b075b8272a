// Every screen a player meets draws only pictures made ready before it opened:
// along the whole route (tests/support/ScreenRoute.h), drawn in software on the
// game's own picture budget, no frame after a screen's opening one has to
// decode a picture.
#include "tests/support/GameWorld.h"
#include "tests/support/ScreenRoute.h"

namespace
{
class ScreenPicturesTest : public GameWorld
{
};

TEST_F(ScreenPicturesTest, NoScreenDecodesAPictureInsideItsFrames)
{
    EngineTesting::SetDrawing(true);
    ScreenRoute route;
    ASSERT_TRUE(route.Play()) << route.GetStuck();
    for (const char* screen :
         {ScreenRoute::MENU, ScreenRoute::RECORDS, ScreenRoute::STORY, ScreenRoute::GAME, ScreenRoute::MINIGAME})
    {
        const auto tally = route.GetTallies().find(screen);
        ASSERT_NE(tally, route.GetTallies().end()) << screen << " was never shown";
        EXPECT_GT(tally->second.frames, 60) << screen;
        EXPECT_EQ(tally->second.decodes, 0u) << screen;
    }
}
} // namespace
