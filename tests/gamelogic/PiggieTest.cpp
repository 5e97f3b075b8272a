#include "InGameFxWorld.h"

#include <algorithm>
#include <vector>

#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "gamelogic/Piggie.h"
#include "platform/hgeanim.h"

namespace
{
class PiggieTest : public InGameFxWorld
{
protected:
    void SetUp() override
    {
        InGameFxWorld::SetUp();
        // Set before the pigs are built, so that four arrivals make a cheer; the counts in the
        // tests below rest on it.
        Tune().NumFishkaForBingo = 4;
        back = Add(new Piggie(nullptr));
        front = Add(new Piggie(back));
    }

    void Arrive(int n, bool force = false)
    {
        for (int i = 0; i < n; ++i)
            front->OnFishkaArrived(force);
    }

    // Frames until the pig is idle again; -1 when it was not within the limit.
    int FramesUntilIdle(int limit = 1000)
    {
        // A frame runs before the check, so the smallest result is 1, also for a pig that is idle
        // already.
        for (int i = 1; i <= limit; ++i)
        {
            Frame();
            if (front->GetState() == Piggie::STATE_IDLE)
                return i;
        }
        return -1;
    }

    Piggie* back = nullptr;
    Piggie* front = nullptr;
};

TEST_F(PiggieTest, PartsDrawAtTheirDepths)
{
    EXPECT_TRUE(front->HasChild());
    EXPECT_FALSE(back->HasChild());
    EXPECT_FLOAT_EQ(front->GetZ(), 20.0f);
    EXPECT_FLOAT_EQ(back->GetZ(), 14.0f);
}

TEST_F(PiggieTest, EveryFourthArrivalCheersAndArrivalsDuringACheerCountForNothing)
{
    Arrive(3);
    EXPECT_EQ(front->GetState(), Piggie::STATE_IDLE);
    Arrive(1);
    EXPECT_EQ(front->GetState(), Piggie::STATE_BINGO);
    EXPECT_EQ(back->GetState(), Piggie::STATE_BINGO);
    // If these three were carried past the cheer, the first arrival after it would be the fourth,
    // and the Arrive(3) below would cheer too soon.
    Arrive(3);
    EXPECT_EQ(front->GetState(), Piggie::STATE_BINGO);
    EXPECT_EQ(front->GetArrivalCount(), 3);

    ASSERT_GT(FramesUntilIdle(), 0);
    EXPECT_EQ(back->GetState(), Piggie::STATE_IDLE);
    EXPECT_EQ(front->GetArrivalCount(), 0);
    Arrive(3);
    EXPECT_EQ(front->GetState(), Piggie::STATE_IDLE);
    Arrive(1);
    EXPECT_EQ(front->GetState(), Piggie::STATE_BINGO);
}

TEST_F(PiggieTest, ForcedArrivalCheersAtOnce)
{
    Arrive(1, true);
    EXPECT_EQ(front->GetState(), Piggie::STATE_BINGO);
    EXPECT_EQ(back->GetState(), Piggie::STATE_BINGO);
}

// A second poke during a poke does not start the row again: the pig is idle as soon as without it.
TEST_F(PiggieTest, PokeDuringAPokeDoesNotRestartIt)
{
    front->Poke();
    const int once = FramesUntilIdle();
    ASSERT_GT(once, 10);
    front->Poke();
    Frames(once / 2);
    front->Poke();
    // With once = 31, 15 frames pass before the second poke and 16 must remain; a restarted row
    // would take 31 again.
    EXPECT_EQ(FramesUntilIdle(), once - once / 2);
}

// The cases share one pair of pigs and run in order: the poke has to interrupt the bingo begun one
// frame earlier, so reordering them changes what is tested.
TEST_F(PiggieTest, StatesChangeTogetherOnBothParts)
{
    struct Case
    {
        const char* what;
        void (*act)(Piggie&);
        int state;
    } cases[] = {
        {"bingo", [](Piggie& p) { p.OnFishkaArrived(true); }, Piggie::STATE_BINGO},
        {"poke during the bingo", [](Piggie& p) { p.Poke(); }, Piggie::STATE_POKE},
        {"loop", [](Piggie& p) { p.StartLoop(); }, Piggie::STATE_LOOP},
        {"idle", [](Piggie& p) { p.SetIdle(); }, Piggie::STATE_IDLE},
    };
    for (const Case& c : cases)
    {
        c.act(*front);
        EXPECT_EQ(front->GetState(), c.state) << c.what;
        EXPECT_EQ(back->GetState(), c.state) << c.what;
        Frame();
    }
}

// The dance lasts until the menu ends it, however many times its row has run.
TEST_F(PiggieTest, LoopLastsUntilSetIdle)
{
    front->StartLoop();
    Frames(500);
    EXPECT_EQ(front->GetState(), Piggie::STATE_LOOP);
    EXPECT_EQ(back->GetState(), Piggie::STATE_LOOP);
    front->SetIdle();
    EXPECT_EQ(back->GetState(), Piggie::STATE_IDLE);
}
} // namespace

namespace
{
// The pictures of the model's rows, for both parts.
std::vector<HTEXTURE> RowPictures(std::initializer_list<int> rows)
{
    std::vector<HTEXTURE> pictures;
    for (const char* model : {"Piggie", "PiggieBack"})
        for (int row : rows)
            pictures.push_back(
                g_app->GetAnimatedModelsServer()->GetModel(model)->GetAnimation(unsigned(row))->GetTexture());
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

std::vector<HTEXTURE> Collected(const Piggie& front, const Piggie& back)
{
    std::vector<HTEXTURE> pictures;
    front.CollectPictures(pictures);
    back.CollectPictures(pictures);
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}
} // namespace

// A pig keeps ready the rows it plays where it is: every row unless told, else the rows told,
// on both its parts.
TEST_F(PiggieTest, ThePicturesKeptAreThoseOfTheRowsItPlays)
{
    EXPECT_EQ(Collected(*front, *back),
              RowPictures({Piggie::STATE_IDLE, Piggie::STATE_BINGO, Piggie::STATE_POKE, Piggie::STATE_LOOP}));
    front->SetRows({Piggie::STATE_IDLE, Piggie::STATE_POKE, Piggie::STATE_LOOP});
    EXPECT_EQ(Collected(*front, *back), RowPictures({Piggie::STATE_IDLE, Piggie::STATE_POKE, Piggie::STATE_LOOP}));
}
