// The game closed at each moment between a sublevel's goal and the next sublevel's start, as
// a player closes the window: the level-complete pop-up, the fall of the pieces, the bonus
// game and its pop-ups, the statistics window (revealing, under a trophy pop-up, fading out),
// the next sublevel's caption and the hand-over to the minigame. The profile on disk holds the
// sublevel whole (its score, combo, records and its passing) or not at all; the next start
// reads it as it is and goes on from there, and the sublevel played next counts once too.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "framework/Config.h"
#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "screens/GameFieldWnd.h"
#include "screens/LevelStatsWnd.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/GamePlayer.h"
#include "tests/support/GameWorld.h"
#include "tests/support/MainMenuStart.h"

namespace
{
// What the profile on disk counts of the level so far.
struct Counted
{
    int globalScore = 0;
    size_t combos = 0; // one per sublevel counted
    int sublevel = 1;
    bool minigameDue = false;
    int maxSublevelScore = -1;
    int minSublevelTime = -1;
    bool trophy = false; // the trophy a pop-up over the statistics gave

    bool operator==(const Counted&) const = default;

    // With the sublevel the player finished last counted, and passed.
    Counted With(const Player& player) const
    {
        Counted next = *this;
        next.globalScore += player.GetLastSublevelScore();
        ++next.combos;
        if (player.IsLastSublevel())
            next.minigameDue = true;
        else
            ++next.sublevel;
        next.maxSublevelScore = std::max(maxSublevelScore, player.GetLastSublevelScore());
        const int time = player.GetLastSublevelTime();
        next.minSublevelTime = minSublevelTime < 0 ? time : std::min(minSublevelTime, time);
        return next;
    }
};

void PrintTo(const Counted& c, std::ostream* os)
{
    *os << "score " << c.globalScore << ", " << c.combos << " combos, sublevel " << c.sublevel
        << (c.minigameDue ? ", minigame due" : "") << ", best sublevel " << c.maxSublevelScore << ", fastest "
        << c.minSublevelTime << (c.trophy ? ", trophy" : "");
}

constexpr int SECOND = GamePlayer::SECOND;
const int TROPHY = TROPHY_GROUP_7;

LevelStatsWnd* Statistics()
{
    return static_cast<LevelStatsWnd*>(g_gui->GetWindow(WND_LEVEL_STATS));
}

bool UntilStatistics()
{
    return GamePlayer::UntilTop(WND_LEVEL_STATS, 60 * SECOND);
}

struct QuitCase
{
    const char* name;
    int sublevel; // of level 1's three
    // Runs the game on from the goal to the moment of the quit; false when it never came.
    std::function<bool()> reach;
    bool counted; // the sublevel's statistics are in by then
    bool trophy;
};

void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

const QuitCase CASES[] = {
    {"level_complete_popup", 1, [] { return GamePlayer::UntilTop(WND_LEVEL_COMPLETE); }, false, false},
    {"pieces_falling", 1, [] { return GamePlayer::UntilState(GameFieldWnd::STATE_BEFORE_BONUS_GAME); }, false, false},
    {"bonus_game_info", 1, [] { return GamePlayer::UntilTop(WND_BONUS_GAME1_INFO); }, false, false},
    {"bonus_game", 2,
     [] { return GamePlayer::UntilState(GameFieldWnd::STATE_BONUS_GAME) && (GameInput::Frames(SECOND), true); }, false,
     false},
    {"bonus_game_result", 2, [] { return GamePlayer::UntilTop(WND_BONUS_GAME1_COMPLETE, 60 * SECOND); }, true, false},
    {"statistics_revealing", 1, [] { return UntilStatistics(); }, true, false},
    {"trophy_over_statistics", 2,
     [] {
         if (!UntilStatistics())
             return false;
         GamePlayer::Screen()->QueueTrophy(TROPHY);
         return GamePlayer::UntilTop(WND_GOT_TROPHY);
     },
     true, true},
    {"statistics_fading_out", 2,
     [] {
         if (!UntilStatistics())
             return false;
         GameInput::TapKey(HGEK_ENTER);
         GameInput::TapKey(HGEK_ENTER);
         return Statistics()->GetPhase() == LevelStatsWnd::PHASE_LEAVING && g_gui->IsFading();
     },
     true, false},
    {"next_sublevel_caption", 1,
     [] { return UntilStatistics() && GamePlayer::PassStatistics() && GamePlayer::UntilTop(WND_LEVEL_BEGIN); }, true,
     false},
    {"last_statistics", 3, [] { return UntilStatistics(); }, true, false},
    {"hand_over_to_the_minigame", 3,
     [] {
         return UntilStatistics() && GamePlayer::PassStatistics() &&
                GameInput::FramesUntil([] { return GamePlayer::Top() == WND_MINIGAME; }, 10 * SECOND);
     },
     true, false},
};

class SublevelQuitTest : public GameWorld, protected GamePlayer, public ::testing::WithParamInterface<QuitCase>
{
protected:
    static constexpr int EARLIER_SCORE = 100;

    void SetUp() override
    {
        GameWorld::SetUp();
        Load();
        // The sublevels before this one, played and passed.
        for (int n = 1; n < GetParam().sublevel; ++n)
        {
            ThePlayer().SetSublevelStats(50 + n, EARLIER_SCORE * n, 2);
            ThePlayer().NextSublevel();
        }
        StartGameFromMenu();
    }

    // The loader's work, as at every start.
    void Load()
    {
        SeedRandom(12345);
        QuilloryLoader loader;
        loader.Load();
        EngineTesting::SetDrawing(false);
        ASSERT_EQ(WND_MAIN_MENU, Top());
    }

    // Play until the goal: every piece it asks for blown, each bringing points.
    static bool PlayToTheGoal()
    {
        if (!GameInput::FramesUntil(&GamePlayer::ReadyToTurn, 20 * SECOND))
            return false;
        for (int i = 0; i < ThePlayer().GetCurLevelProps().MaxNumBlownFishkas; ++i)
            Screen()->DebugAddBlownFishkas(10);
        return true;
    }

    std::string ProfilePath() const { return ProfileDir() + "profile"; }

    Counted OnDisk() const
    {
        Config profile(true);
        Counted c;
        if (!profile.Load(ProfilePath()))
            return c;
        c.globalScore = profile.GetInt("GlobalScore");
        std::vector<int> combos;
        ParseIntList(profile.GetString("LevelComboScoresForSublevels"), combos);
        c.combos = combos.size();
        c.sublevel = profile.GetInt("LevelNumSublevel");
        c.minigameDue = profile.GetBool("LevelMustPlayMinigame");
        c.maxSublevelScore = profile.GetInt("MaxSublevelScore");
        c.minSublevelTime = profile.GetInt("MinSublevelTime");
        std::vector<int> trophies;
        ParseIntList(profile.GetString("TrophyGained"), trophies);
        c.trophy = trophies.size() == TROPHY_NUM_TYPES && trophies[TROPHY] != 0;
        return c;
    }

    // What the game keeps counts the same as the disk.
    static void ExpectInGame(const Counted& expected)
    {
        const Player& player = ThePlayer();
        EXPECT_EQ(expected.globalScore, player.GetGlobalScore());
        EXPECT_EQ(expected.sublevel, player.GetLevelNumSublevel());
        EXPECT_EQ(expected.minigameDue, player.GetLevelMustPlayMinigame());
        EXPECT_EQ(expected.maxSublevelScore, player.GetMaxSublevelScore());
        EXPECT_EQ(expected.minSublevelTime, player.GetMinSublevelTime());
        EXPECT_EQ(expected.trophy, player.IsTrophyGained(TROPHY));
    }
};

TEST_P(SublevelQuitTest, TheSublevelCountsOnceWhereverTheGameIsClosed)
{
    const QuitCase& c = GetParam();
    const Counted earlier = OnDisk();
    ASSERT_EQ(size_t(c.sublevel - 1), earlier.combos);
    ASSERT_TRUE(PlayToTheGoal());
    ASSERT_TRUE(c.reach()) << "level state " << Screen()->GetLevelState() << ", top window " << Top();
    Counted expected = c.counted ? earlier.With(ThePlayer()) : earlier;
    expected.trophy = c.trophy;
    EXPECT_EQ(expected, OnDisk()) << "at the moment of the quit";

    Restart();
    Load();
    EXPECT_EQ(expected, OnDisk()) << "as the next start reads it";
    EXPECT_FALSE(std::filesystem::exists(ProfilePath() + ".bad")) << "nothing to mend";
    ExpectInGame(expected);

    // Play goes on where the profile says, and what is played next counts once as well.
    StartGameFromMenu();
    if (expected.minigameDue)
    {
        EXPECT_TRUE(
            GameInput::FramesUntil([] { return Top() == WND_MINIGAME || Top() == WND_IDEA_INFO; }, 10 * SECOND));
        return;
    }
    ASSERT_TRUE(UntilTop(WND_LEVEL_BEGIN));
    ASSERT_EQ(expected.sublevel, ThePlayer().GetLevelNumSublevel());
    ASSERT_TRUE(PlayToTheGoal());
    ASSERT_TRUE(UntilStatistics());
    EXPECT_EQ(expected.With(ThePlayer()), OnDisk());
}

INSTANTIATE_TEST_SUITE_P(Moments, SublevelQuitTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });
} // namespace
