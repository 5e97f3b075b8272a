// The marks a sublevel's best combo earns (Trivial to Innovative) and the idea a level
// earns (C to A), measured on whole games played headless by the mouse: each turn the
// board's hint, or a turn drawn at random among those the board allows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Player.h"
#include "screens/QuilloryLoader.h"
#include "tests/support/GamePlayer.h"
#include "tests/support/GameWorld.h"

namespace
{
// The combos of "config.cfg" that decide the marks.
struct Ladder
{
    int good, verygood, brilliant, innovative;

    static Ladder Shipped()
    {
        const GameLogicConfig& c = GameCfg();
        return {c.ComboForGood, c.ComboForVerygood, c.ComboForBrilliant, c.ComboForInnovative};
    }
};

// The marks of a level: each sublevel's quality and the level's idea.
struct Marks
{
    std::vector<IdeaQuality> qualities;
    IdeaRating idea = LEVEL_C;

    // What a ladder makes of a level's best combos: a player of its own, on a copy of the
    // tuning, judges them as the game's player does.
    static Marks Judge(const std::vector<int>& combos, const Ladder& ladder)
    {
        GameLogicConfig config = GameCfg();
        config.ComboForGood = ladder.good;
        config.ComboForVerygood = ladder.verygood;
        config.ComboForBrilliant = ladder.brilliant;
        config.ComboForInnovative = ladder.innovative;
        Player judge(config);
        Marks marks;
        for (int combo : combos)
        {
            judge.SetSublevelStats(0, 0, combo);
            marks.qualities.push_back(judge.GetLastSublevelIdeaQuality());
        }
        marks.idea = judge.GetCurLevelIdeaRating();
        return marks;
    }
};

// A level as played: its sublevels' best combos, and the marks the game gave.
struct PlayedLevel
{
    std::vector<int> combos;
    Marks marks;
};

// How many of each quality and of each idea.
struct Tally
{
    int qualities[IDEA_INNOVATIVE + 1] = {};
    int ideas[LEVEL_A + 1] = {};
    int sublevels = 0;
    int levels = 0;

    void Add(const Marks& marks)
    {
        for (IdeaQuality q : marks.qualities)
            ++qualities[q];
        ++ideas[marks.idea];
        sublevels += static_cast<int>(marks.qualities.size());
        ++levels;
    }
    std::string Text() const
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Trivial/Good/Verygood/Brilliant/Innovative %d/%d/%d/%d/%d, ideas C/B/A %d/%d/%d", qualities[0],
                      qualities[1], qualities[2], qualities[3], qualities[4], ideas[0], ideas[1], ideas[2]);
        return text;
    }
};

class ComboRatingsTest : public GameWorld, protected GamePlayer
{
protected:
    // A new game from the seed, the turns chosen by the rule, played through its first
    // levels: each sublevel's best combo and quality as the statistics showed them, and
    // each level's idea.
    std::vector<PlayedLevel> PlayNewGame(unsigned seed, MoveRule rule, int levels)
    {
        ThePlayer().Reset();
        Restart();
        SeedRandom(seed);
        QuilloryLoader loader;
        loader.Load();
        EngineTesting::SetDrawing(false);
        ChooseMovesBy(rule, seed);
        std::vector<PlayedLevel> played;
        for (int level = 1; level <= levels; ++level)
        {
            if (!PressPlay())
                return Failed(played, "the level did not start");
            PlayedLevel& now = played.emplace_back();
            const int sublevels = ThePlayer().GetCurLevelProps().NumSublevels;
            for (int sublevel = 1; sublevel <= sublevels; ++sublevel)
            {
                if (!PlaySublevel())
                    return Failed(played, GetStuck());
                now.combos.push_back(ThePlayer().GetLastSublevelMaxCombo());
                now.marks.qualities.push_back(ThePlayer().GetLastSublevelIdeaQuality());
            }
            bool ideaShown = false;
            if (!UntilMinigamePlays(&ideaShown) || SolveMinigameAndLeave() < 0)
                return Failed(played, "the minigame did not end the level");
            now.marks.idea = ThePlayer().GetGlobalIdeaRatingForLevel(level);
        }
        return played;
    }

private:
    static std::vector<PlayedLevel> Failed(const std::vector<PlayedLevel>& played, const std::string& why)
    {
        ADD_FAILURE() << "play stopped in level " << ThePlayer().GetGlobalNumLevel() << " sublevel "
                      << ThePlayer().GetLevelNumSublevel() << ": " << why << "; level state "
                      << Screen()->GetLevelState() << ", top window " << Top();
        return played;
    }
};

// Plain play of the first two levels, each turn the hint's or a random one: the top
// quality and the top idea come in fewer than one sublevel and level in three, yet the
// marks between are in reach: most sublevels earn more than Trivial, and levels end on B
// and on C.
TEST_F(ComboRatingsTest, PlainPlayOfTheFirstLevelsEarnsTheMarksBetween)
{
    Tally plain;
    const std::pair<MoveRule, unsigned> GAMES[] = {
        {HINT_MOVES, 1}, {HINT_MOVES, 2}, {RANDOM_MOVES, 3}, {RANDOM_MOVES, 4}};
    for (auto [rule, seed] : GAMES)
        for (const PlayedLevel& level : PlayNewGame(seed, rule, 2))
            plain.Add(level.marks);
    ASSERT_EQ(2 * int(std::size(GAMES)), plain.levels);
    SCOPED_TRACE(plain.Text());
    EXPECT_LT(3 * plain.qualities[IDEA_INNOVATIVE], plain.sublevels);
    EXPECT_LT(3 * plain.ideas[LEVEL_A], plain.levels);
    EXPECT_LT(2 * plain.qualities[IDEA_TRIVIAL], plain.sublevels);
    EXPECT_GT(plain.ideas[LEVEL_B], 0);
    EXPECT_GT(plain.ideas[LEVEL_C], 0);
}

// The best combos in order: min, the 10th, 25th, 50th, 75th and 90th percentiles, max.
std::string Spread(std::vector<int> combos)
{
    std::sort(combos.begin(), combos.end());
    std::string text;
    for (double at : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
    {
        text += ' ';
        text += std::to_string(combos[std::min(combos.size() - 1, size_t(at * combos.size()))]);
    }
    return text;
}

// Figures for tuning the ladder, not a check: every level of as many games as
// COMBO_GAMES says (8 by default) for each rule, and the marks under the shipped ladder
// and under COMBO_LADDER ("good verygood brilliant innovative"), when given.
// ./tests/wholegame_tests --gtest_also_run_disabled_tests --gtest_filter='*Distribution'
TEST_F(ComboRatingsTest, DISABLED_Distribution)
{
    const char* gamesText = std::getenv("COMBO_GAMES");
    const int games = gamesText ? std::atoi(gamesText) : 8;
    std::vector<Ladder> ladders;
    if (const char* text = std::getenv("COMBO_LADDER"))
    {
        std::vector<int> v;
        ParseIntList(text, v);
        ASSERT_EQ(4u, v.size()) << "COMBO_LADDER";
        ladders.push_back({v[0], v[1], v[2], v[3]});
    }
    const Ladder shipped = Ladder::Shipped();
    const int levels = ThePlayer().GetNumLevels();
    for (MoveRule rule : {HINT_MOVES, RANDOM_MOVES})
    {
        // Index 0 holds every level; the game's own marks come first, then each ladder's.
        std::vector<std::vector<int>> best(levels + 1);
        std::vector<std::vector<Tally>> tallies(levels + 1, std::vector<Tally>(ladders.size() + 1));
        for (int game = 0; game < games; ++game)
        {
            const std::vector<PlayedLevel> played = PlayNewGame(1000 + game, rule, levels);
            ASSERT_EQ(size_t(levels), played.size());
            for (int level = 1; level <= levels; ++level)
                for (int i : {0, level})
                {
                    const PlayedLevel& p = played[level - 1];
                    best[i].insert(best[i].end(), p.combos.begin(), p.combos.end());
                    tallies[i][0].Add(p.marks);
                    for (size_t k = 0; k < ladders.size(); ++k)
                        tallies[i][k + 1].Add(Marks::Judge(p.combos, ladders[k]));
                }
        }
        std::printf("%s moves, %d games; best combo of each sublevel: min, 10%%, 25%%, 50%%, 75%%, 90%%, max\n",
                    rule == HINT_MOVES ? "Hint" : "Random", games);
        for (int i = 0; i <= levels; ++i)
        {
            const std::string name = i == 0 ? std::string("every level") : "level " + std::to_string(i);
            std::printf("  %s:%s\n", name.c_str(), Spread(best[i]).c_str());
            for (size_t k = 0; k <= ladders.size(); ++k)
            {
                const Ladder& ladder = k == 0 ? shipped : ladders[k - 1];
                std::printf("    combos %d %d %d %d: %s\n", ladder.good, ladder.verygood, ladder.brilliant,
                            ladder.innovative, tallies[i][k].Text().c_str());
            }
        }
    }
}
} // namespace
