// The records windows over a stand-in menu, on profiles written as a start
// reads them: each shows that profile's values ("..." where it holds none),
// closes by Ok and by its keys and drops what it made; the trophies only of
// those gained; a button per finished level that opens its idea; the idea of
// the level just played; damaged ratings; the checks when they are built.
#include "RecordsWorld.h"

#include <functional>

#include "framework/Config.h"
#include "gamelogic/NumberPattern.h"
#include "gamelogic/TextDisplayer.h"

namespace
{
// Each test runs the windows through one cycle: a profile is loaded as a start would load it, the
// windows are built over the host window, one is opened, its contents are compared with the
// profile and the gui configuration, and it is closed again. Windows are fetched by id from the
// shared gui. Tests that loop over profiles build them only when the gui holds none, so a round
// must end with its window fully closed before the next profile is loaded. Two windows, the single
// idea and the single trophy, get their picture from a setter instead of from opening.
class RecordsWndTest : public RecordsWorld
{
protected:
    // The text before the letter is already a std::string, so the char is appended as a letter and
    // not as its number: level 2 with 'c' gives gfx/ideas/idea2_c.png.
    static std::string IdeaPicture(int level, char letter)
    {
        return "gfx/ideas/idea" + std::to_string(level) + "_" + letter + ".png";
    }
};

TEST_F(RecordsWndTest, HighScoresShowTheProfilesRecordsAndDotsWhereNoneIsHeld)
{
    // The time is held in seconds and gains an hours part when it needs one: 3725 is 1 * 3600 + 2
    // * 60 + 5, shown as 1:02:05. The "none yet" case sets all five records to -1 in one profile.
    struct Case
    {
        const char* name;
        std::string profile;
        const char* global;
        const char* sublevel;
        const char* combo;
        const char* time;
        int quality; // the badge shown, -1 for "..."
    } cases[] = {
        {"played", PLAYED_PROFILE, "123456", "7890", "9", "1:15", IDEA_BRILLIANT},
        {"none yet",
         WithValue(
             WithValue(WithValue(WithValue(WithValue(PLAYED_PROFILE, "MaxGlobalScore", "-1"), "MaxSublevelScore", "-1"),
                                 "MaxCombo", "-1"),
                       "MinSublevelTime", "-1"),
             "MaxIdeaQuality", "-1"),
         "...", "...", "...", "...", -1},
        {"an hour", WithValue(PLAYED_PROFILE, "MinSublevelTime", "3725"), "123456", "7890", "9", "1:02:05",
         IDEA_BRILLIANT},
        // A damaged profile's quality names no badge.
        {"unknown quality", WithValue(PLAYED_PROFILE, "MaxIdeaQuality", "9"), "123456", "7890", "9", "1:15", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartWithProfile(c.profile);
        if (!g_gui->GetWindow(WND_HIGH_SCORES))
            BuildWindows();
        auto* wnd = Window<HighScoresWnd>(WND_HIGH_SCORES);
        ASSERT_TRUE(Open(WND_HIGH_SCORES));
        EXPECT_EQ(c.global, wnd->GetMaxGlobalScoreText()->GetText());
        EXPECT_EQ(c.sublevel, wnd->GetMaxSublevelScoreText()->GetText());
        EXPECT_EQ(c.combo, wnd->GetMaxComboText()->GetText());
        EXPECT_EQ(c.time, wnd->GetMinSublevelTimeText()->GetText());
        const ConfigSection& section = Section("HighScoresWnd");
        // The configured point is the top left corner of the badge, while a sprite's position is
        // its centre. A badge 40 wide with its corner at x 100 must therefore stand at 120, and
        // taking off half its size gives the corner back.
        const Vector2 corner = section.GetVector2("MaxIdeaQualityPos");
        Obj* idea = wnd->GetIdeaQualityObj();
        ASSERT_NE(nullptr, idea);
        EXPECT_FLOAT_EQ(1.0f, idea->GetAlpha()) << "it came in with the window";
        if (c.quality >= 0)
        {
            // The window holds one quality object of either kind, a sprite or a text, so the cast
            // tells which of the two it made.
            auto* badge = dynamic_cast<StaticSpriteObj*>(idea);
            ASSERT_NE(nullptr, badge);
            EXPECT_EQ(Texture(g_gameLogic->GetConfig().GetIdeaQualityImagePath(c.quality)), TextureOf(badge));
            EXPECT_FLOAT_EQ(corner.x, badge->GetPos().x - badge->GetSize().x * 0.5f);
            EXPECT_FLOAT_EQ(corner.y, badge->GetPos().y - badge->GetSize().y * 0.5f);
        }
        else
        {
            auto* dots = dynamic_cast<TextDisplayer*>(idea);
            ASSERT_NE(nullptr, dots);
            EXPECT_EQ("...", dots->GetText());
            // In the column of the best game score.
            EXPECT_FLOAT_EQ(section.GetVector2("MaxGlobalScorePos").x, dots->GetPos().x);
            // The dots take the configured y as it is, without the half height that the badge
            // needs.
            EXPECT_FLOAT_EQ(corner.y, dots->GetPos().y);
        }
        TapKey(HGEK_ESCAPE);
        ASSERT_TRUE(UntilClosed(WND_HIGH_SCORES));
        // The quality object goes with the closing, so a pointer to it must not be kept across
        // rounds; the next opening has to make one for its own profile.
        EXPECT_EQ(nullptr, wnd->GetIdeaQualityObj());
    }
}

TEST_F(RecordsWndTest, EveryRecordsWindowClosesByOkAndByItsKeysAndDropsWhatItMade)
{
    StartWithProfile(PLAYED_PROFILE);
    BuildWindows();
    // The idea and the trophy are chosen before the windows open, or they would have no picture to
    // show. One call serves all four openings, because these windows keep the picture when they
    // close.
    Window<IdeaInfoWnd>(WND_IDEA_INFO)->SetIdea(2);
    Window<TrophyWnd>(WND_TROPHY)->SetTrophy(TROPHY_BIG_COMBO);
    const struct
    {
        int id;
        const char* section;
        // The checks below mostly return a pointer, which std::function turns into a bool: null
        // means that nothing is shown.
        std::function<bool()> made; // what the window shows while open
    } windows[] = {
        {WND_HIGH_SCORES, "HighScoresWnd", [] { return Window<HighScoresWnd>(WND_HIGH_SCORES)->GetIdeaQualityObj(); }},
        {WND_TROPHIES, "TrophiesWnd", [] { return Window<TrophiesWnd>(WND_TROPHIES)->GetTrophyPicture(0); }},
        {WND_IDEAS, "IdeasWnd", [] { return !Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons().empty(); }},
        // These two keep their picture until the next one is asked for.
        {WND_IDEA_INFO, "IdeaInfoWnd", [] { return Window<IdeaInfoWnd>(WND_IDEA_INFO)->GetIdeaImage(); }},
        {WND_TROPHY, "TrophyWnd", [] { return Window<TrophyWnd>(WND_TROPHY)->GetTrophyImage(); }},
    };
    // Matched to the windows above by index, so a row added or moved there needs the same change
    // here.
    const bool keeps[] = {false, false, false, true, true};
    const int closers[] = {-1, HGEK_ENTER, HGEK_SPACE, HGEK_ESCAPE}; // -1: a click on Ok
    for (size_t w = 0; w < std::size(windows); ++w)
        for (int closer : closers)
        {
            SCOPED_TRACE(std::string(windows[w].section) + " closed by " + std::to_string(closer));
            ASSERT_TRUE(Open(windows[w].id));
            EXPECT_TRUE(windows[w].made());
            if (closer < 0)
                ClickAt(Section(windows[w].section).GetVector2("BtnOkPos"));
            else
                TapKey(closer);
            // The closing has to begin with the input itself; the window leaves the top only after
            // the frames that UntilClosed runs.
            EXPECT_EQ(Wnd::DEMATERIALIZING, g_gui->GetWindow(windows[w].id)->GetState());
            ASSERT_TRUE(UntilClosed(windows[w].id));
            EXPECT_EQ(HOST_ID, g_gui->GetTopWindowId());
            // Asked again after closing: false where the window dropped its objects, true where
            // the picture stays for the next opening.
            EXPECT_EQ(keeps[w], windows[w].made());
        }
}

TEST_F(RecordsWndTest, TheCabinetShowsOnlyTheGainedTrophiesAtTheirSockets)
{
    // One flag for each trophy type in order, so the first text gains types 0, 2 and 6. The other
    // two cover an empty and a full cabinet.
    for (const char* gained : {"1 0 1 0 0 0 1", "0 0 0 0 0 0 0", "1 1 1 1 1 1 1"})
    {
        SCOPED_TRACE(gained);
        StartWithProfile(WithValue(PLAYED_PROFILE, "TrophyGained", gained));
        if (!g_gui->GetWindow(WND_TROPHIES))
            BuildWindows();
        auto* wnd = Window<TrophiesWnd>(WND_TROPHIES);
        ASSERT_TRUE(Open(WND_TROPHIES));
        const float scale = Section("TrophiesWnd").GetFloat("TrophyButtonsScale");
        for (int t = 0; t < TROPHY_NUM_TYPES; ++t)
        {
            StaticSpriteObj* picture = wnd->GetTrophyPicture(t);
            // A trophy not gained has no picture object at all, rather than a hidden one, which is
            // why the loop skips the rest of the checks for it.
            ASSERT_EQ(ThePlayer().IsTrophyGained(t), picture != nullptr) << t;
            if (!picture)
                continue;
            const std::string path = g_gameLogic->GetConfig().GetTrophyImgPath(t);
            EXPECT_EQ(Texture(path), TextureOf(picture));
            // The configuration counts sockets from 1 and the types count from 0: type 2 stands at
            // Trophy3ButtonPos.
            const Vector2 socket =
                Section("TrophiesWnd").GetVector2(("Trophy" + std::to_string(t + 1) + "ButtonPos").c_str());
            EXPECT_FLOAT_EQ(socket.x, picture->GetPos().x);
            EXPECT_FLOAT_EQ(socket.y, picture->GetPos().y);
            // The true asks HGE for the width of the image itself, not of the texture, which may
            // be padded. An image 200 wide at a scale of 0.5 must come out 100 wide.
            EXPECT_FLOAT_EQ(m_hge->Texture_GetWidth(Texture(path), true) * scale, picture->GetSize().x);
        }
        TapKey(HGEK_ENTER);
        ASSERT_TRUE(UntilClosed(WND_TROPHIES));
    }
}

TEST_F(RecordsWndTest, ALevelButtonShowsItsRatingAndOpensItsIdeaOverTheIdeasThatStay)
{
    StartWithProfile(PLAYED_PROFILE);
    BuildWindows();
    auto* ideas = Window<IdeasWnd>(WND_IDEAS);
    auto* info = Window<IdeaInfoWnd>(WND_IDEA_INFO);
    ASSERT_TRUE(Open(WND_IDEAS));
    // A copy of the list, not a reference, so that the later comparison can notice if the window
    // has made its buttons anew.
    const std::vector<Button*> buttons = ideas->GetIdeaButtons();
    ASSERT_EQ(4u, buttons.size()) << "one a finished level";
    // The ratings of levels 1 to 4 in the played profile: A, C, B, A.
    const char* const ratingKeys[] = {"IdeaImageA", "IdeaImageC", "IdeaImageB", "IdeaImageA"};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const std::string pos = "Level" + std::to_string(i + 1) + "ButtonPos";
        EXPECT_EQ(Texture(Section("IdeasWnd").GetString(ratingKeys[i])), TextureOf(buttons[i])) << i;
        EXPECT_FLOAT_EQ(Section("IdeasWnd").GetVector2(pos.c_str()).x, buttons[i]->GetPos().x) << i;
        // Hit on its whole square, corners too.
        const Vector2 corner = buttons[i]->GetPos() - buttons[i]->GetSize() * 0.48f;
        // For a button 100 wide and high the point lies 48 left of and 48 above the centre, just
        // inside the square. A round hit area of radius 50 would miss it, being about 68 away.
        EXPECT_TRUE(buttons[i]->HitTest(corner)) << i;
    }

    // Index 2 is level 3, rated B, hence the picture idea3_b.
    ClickAt(buttons[2]->GetPos());
    EXPECT_EQ(WND_IDEA_INFO, g_gui->GetTopWindowId());
    ASSERT_NE(nullptr, info->GetIdeaImage());
    EXPECT_EQ(Texture(IdeaPicture(3, 'b')), TextureOf(info->GetIdeaImage()));
    ASSERT_TRUE(UntilShown(WND_IDEA_INFO));
    TapKey(HGEK_ESCAPE);
    ASSERT_TRUE(UntilClosed(WND_IDEA_INFO));
    EXPECT_EQ(WND_IDEAS, g_gui->GetTopWindowId());
    EXPECT_EQ(buttons, ideas->GetIdeaButtons()) << "back from the idea, the buttons are the same";
    EXPECT_TRUE(ideas->IsShown());
    ClickAt(buttons[0]->GetPos());
    EXPECT_EQ(Texture(IdeaPicture(1, 'a')), TextureOf(info->GetIdeaImage()));
}

TEST_F(RecordsWndTest, ANewGameHasNoIdeasAndAFinishedGameHasThemAll)
{
    const Player& player = ThePlayer();
    std::string all;
    // Gives every level a rating, running 1, 2, 0, 1 and so on, so that a finished game has as
    // many ratings as levels.
    for (int level = 1; level <= player.GetNumLevels(); ++level)
        all += std::to_string(level % 3) + " ";
    const struct
    {
        std::string profile;
        // GlobalNumLevel is the level in play, so the finished ones are one fewer: 1 gives no
        // buttons, and one past the last level gives a button for each level.
        size_t buttons;
    } cases[] = {
        {WithValue(WithValue(PLAYED_PROFILE, "GlobalNumLevel", "1"), "GlobalIdeaRatingsForLevels", ""), 0},
        {WithValue(WithValue(PLAYED_PROFILE, "GlobalNumLevel", std::to_string(player.GetNumLevels() + 1)),
                   "GlobalIdeaRatingsForLevels", all),
         size_t(player.GetNumLevels())},
    };
    for (const auto& c : cases)
    {
        StartWithProfile(c.profile);
        if (!g_gui->GetWindow(WND_IDEAS))
            BuildWindows();
        ASSERT_TRUE(Open(WND_IDEAS));
        EXPECT_EQ(c.buttons, Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons().size());
        TapKey(HGEK_ENTER);
        ASSERT_TRUE(UntilClosed(WND_IDEAS));
    }
}

// A profile whose ratings are out of range or fewer than its finished levels must neither
// read past the button pictures nor end the game when the ideas open.
TEST_F(RecordsWndTest, DamagedRatingsOpenTheIdeasWithThePlainestPictures)
{
    // The fourth level is bad in both texts: its rating is 9 in the first and absent in the
    // second, which holds one rating for four finished levels. That is why the checks look at
    // button 3.
    for (const char* ratings : {"7 -2 1 9", "2"})
    {
        SCOPED_TRACE(ratings);
        StartWithProfile(WithValue(PLAYED_PROFILE, "GlobalIdeaRatingsForLevels", ratings));
        if (!g_gui->GetWindow(WND_IDEAS))
            BuildWindows();
        ASSERT_TRUE(Open(WND_IDEAS));
        const std::vector<Button*>& buttons = Window<IdeasWnd>(WND_IDEAS)->GetIdeaButtons();
        ASSERT_EQ(4u, buttons.size());
        const HTEXTURE plainest = Texture(Section("IdeasWnd").GetString("IdeaImageC"));
        EXPECT_EQ(plainest, TextureOf(buttons[3]));
        ClickAt(buttons[3]->GetPos());
        EXPECT_EQ(Texture(IdeaPicture(4, 'c')), TextureOf(Window<IdeaInfoWnd>(WND_IDEA_INFO)->GetIdeaImage()));
        ASSERT_TRUE(UntilShown(WND_IDEA_INFO));
        TapKey(HGEK_ENTER);
        ASSERT_TRUE(UntilClosed(WND_IDEA_INFO));
        // The idea lay over the ideas, so a second Enter is needed, and only after the first
        // window has gone.
        TapKey(HGEK_ENTER);
        ASSERT_TRUE(UntilClosed(WND_IDEAS));
    }
}

TEST_F(RecordsWndTest, TheLevelInPlayShowsTheIdeaItsCombosEarnSoFar)
{
    StartWithProfile(PLAYED_PROFILE);
    BuildWindows();
    auto* info = Window<IdeaInfoWnd>(WND_IDEA_INFO);
    const int level = ThePlayer().GetGlobalNumLevel();
    // By the mean combo of its sublevels: the tuning's "ComboForVerygood" for B, its
    // "ComboForInnovative" for A.
    const int b = g_gameLogic->GetConfig().ComboForVerygood;
    // With thresholds of, say, 4 for B and 6 for A, combos of 7 and 6 average 6.5 and earn an A,
    // while 4 and 5 average 4.5 and earn a B. The B case relies on the A threshold lying above
    // that mean.
    const int a = g_gameLogic->GetConfig().ComboForInnovative;
    const struct
    {
        std::vector<int> combos;
        char letter;
    } cases[] = {{{0, 0}, 'c'}, {{a + 1, a}, 'a'}, {{b, b + 1}, 'b'}};
    for (const auto& c : cases)
    {
        Player& player = ThePlayer();
        for (size_t i = 0; i < c.combos.size(); ++i)
        {
            // Time and score are the same in every case, so only the combo can change the letter.
            // Stats go to the current sublevel, so they are set before moving on, and the last
            // sublevel is never left.
            player.SetSublevelStats(60, 1000, c.combos[i]);
            if (!player.IsLastSublevel())
                player.NextSublevel();
        }
        info->SetIdea(level);
        EXPECT_EQ(Texture(IdeaPicture(level, c.letter)), TextureOf(info->GetIdeaImage())) << c.letter;
        // Loads the profile afresh, so the combos of this case do not count towards the next one.
        // The player is fetched again at the top of each round for the same reason.
        StartWithProfile(PLAYED_PROFILE);
    }
    EXPECT_EQ('a', IdeaRatingToChar(LEVEL_A));
    EXPECT_EQ('b', IdeaRatingToChar(LEVEL_B));
    EXPECT_EQ('c', IdeaRatingToChar(LEVEL_C));
    // Values outside the ratings fall back to the plainest letter, which is also what a damaged
    // profile relies on.
    EXPECT_EQ('c', IdeaRatingToChar(3));
    EXPECT_EQ('c', IdeaRatingToChar(-1));
}

// A level the player has not reached has no rating to look up: the call fails, and the
// window keeps the idea it showed, whole.
TEST_F(RecordsWndTest, AnIdeaThatCannotBeLookedUpLeavesTheShownOne)
{
    StartWithProfile(PLAYED_PROFILE);
    BuildWindows();
    auto* info = Window<IdeaInfoWnd>(WND_IDEA_INFO);
    info->SetIdea(1);
    StaticSpriteObj* shown = info->GetIdeaImage();
    // The level in play can still be looked up, from its combos so far; the one after it is the
    // first that cannot.
    const int beyond = ThePlayer().GetGlobalNumLevel() + 1;
    EXPECT_EQ("Player::GetGlobalIdeaRatingForLevel(): numLevel invalid", ThrownMessage([&] { info->SetIdea(beyond); }));
    // This holds only if the rating is looked up before the old picture is killed, so that order
    // in SetIdea matters.
    EXPECT_EQ(shown, info->GetIdeaImage());
    EXPECT_FALSE(shown->IsKilled());
}

TEST_F(RecordsWndTest, ASingleTrophyShowsLargeAndAnUnknownOneIsRefused)
{
    StartWithProfile(PLAYED_PROFILE);
    BuildWindows();
    auto* wnd = Window<TrophyWnd>(WND_TROPHY);
    wnd->SetTrophy(TROPHY_GROUP_6);
    StaticSpriteObj* first = wnd->GetTrophyImage();
    EXPECT_EQ(Texture(g_gameLogic->GetConfig().GetTrophyImgPath(TROPHY_GROUP_6)), TextureOf(first));
    EXPECT_FLOAT_EQ(Section("TrophyWnd").GetFloat("ImageScale"), first->GetScale());
    wnd->SetTrophy(TROPHY_SCORE_500K);
    // Replacing the trophy must kill the former picture, or both would be drawn. It is checked
    // with no frame run in between.
    EXPECT_TRUE(first->IsKilled());
    // Types run from 0 to TROPHY_NUM_TYPES - 1, so the count itself is the first value too high
    // and -1 the first too low.
    EXPECT_THROW(wnd->SetTrophy(TROPHY_NUM_TYPES), std::out_of_range);
    EXPECT_THROW(wnd->SetTrophy(-1), std::out_of_range);
}

TEST_F(RecordsWndTest, AnIdeaPatternThatCannotNameEveryPictureFailsAtLoading)
{
    StartWithProfile(PLAYED_PROFILE);
    // The window is constructed directly here, without BuildWindows, so the animations and the
    // game's resources are loaded by hand first.
    g_app->LoadAnimations();
    g_gameLogic->LoadResources();
    ConfigSection& section = g_gui->GetConfig().GetSection("IdeaInfoWnd");
    const struct
    {
        std::string pattern;
        // A part of the expected message, found anywhere in it. In the capitals case the pattern
        // is filled with level 1 and 'c', the picture the message names as missing.
        const char* message;
    } cases[] = {
        {"gfx/ideas/idea%d_%d.png", "gui.cfg [IdeaInfoWnd] IdeaInfoPattern: 'gfx/ideas/idea%d_%d.png' must hold"},
        {"gfx/ideas/idea%s_%c.png", "gui.cfg [IdeaInfoWnd] IdeaInfoPattern: 'gfx/ideas/idea%s_%c.png' may hold"},
        // The data listing is lower case: a pattern asking for capitals finds nothing.
        {"gfx/IDEAS/idea%d_%c.png", "gui.cfg [IdeaInfoWnd] IdeaInfoPattern: 'gfx/IDEAS/idea1_c.png' is missing"},
        {"gfx/ideas/" + std::string(PICTURE_PATH_BUFFER, 'x') + "%d_%c.png", "makes a path too long for the game"},
    };
    for (const auto& c : cases)
    {
        // The value comes first and the key second. The change is made in the loaded gui
        // configuration, which the window's constructor then reads.
        section.SetString(c.pattern, "IdeaInfoPattern");
        const std::string message = ThrownMessage([] { IdeaInfoWnd wnd; });
        // The overlong pattern would flood the output, so a failure prints only the first 120
        // characters.
        EXPECT_NE(std::string::npos, message.find(c.message)) << message.substr(0, 120);
    }
    // Brings back the configured pattern; the last check shows that it was the patterns above that
    // failed and not the way the window is built here.
    ReloadGui();
    EXPECT_EQ("", ThrownMessage([] { IdeaInfoWnd wnd; }));
}

} // namespace
