// The main menu at a fixed frame step, on the built data with stand-ins for
// the windows it opens: its states and every branch of its show (fresh, and
// back from each closed window), starting and continuing the game with and
// without the minigame pending, the planet's angle and way marks by level and
// its turn after a completed level, the title's flash, the pig's bubbles, the
// pig as a pseudo-control, the publisher's link, the keys checked when it is
// built, and screenshots of its looks.
#include "WidgetsWorld.h"
#include "tests/support/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Config.h"
#include "framework/Helpers.h"
#include "framework/MusicServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"
#include "screens/Button.h"
#include "screens/GameFieldWnd.h"
#include "screens/LevelBeginWnd.h"
#include "screens/MainMenuTitle.h"
#include "screens/MainMenuWnd.h"
#include "screens/MinigameCompleteWnd.h"
#include "screens/MinigameWnd.h"
#include "screens/PiggieSpeech.h"
#include "screens/ReadyGoWnd.h"
#include "tests/support/TestLog.h"

namespace
{
// An eighth of a second is exact in binary, as are the 1.0 and 0.25 second times that SetUp
// writes, so timers count down without rounding and the tests can name exact frames: a 1 second
// turn or pause is eight updates, a 0.25 second fade is two.
constexpr float TICK = 0.125f;
constexpr float ROTATE_TIME = 1.0f;
constexpr float DEGREE = 0.01745329238474369f;
// A tenth of a full turn. SetUp does not override this key, so the constant has to be kept equal
// to the data by hand; otherwise the angles from PlanetAngle no longer match the menu's.
constexpr float STEP_ANGLE = 36.0f * DEGREE; // "PlanetAngleForOneLevel" of the data

// Stands in for a window the menu opens (a question, the story, a record): it counts
// its fresh shows and answers as told. Its backdrop shows whether it was asked to
// keep it opaque while it appears.
class StandInWnd : public Wnd
{
public:
    StandInWnd() : Wnd(nullptr, true)
    {
        // The pointer is kept to read the alpha in KeepsBackdropOpaque; this class never deletes
        // it. Only this sprite is named as the background, while the second one below stands for
        // the ordinary contents that fade in.
        m_backdrop = new StaticSpriteObj("gfx/dialogs/middlefon.png", ZERO_VECTOR);
        AddObj(m_backdrop);
        SetBackground(m_backdrop);
        AddObj(new StaticSpriteObj("gfx/dialogs/middlefon.png", ZERO_VECTOR));
    }
    void Show(Wnd* from) override
    {
        Wnd::Show(from);
        // A null from means the window was pushed afresh; a show after another window closed above
        // it passes that window and is not counted. So one push gives exactly 1, however often
        // something opens and closes on top.
        shows += from ? 0 : 1;
    }
    bool GetAnswer() const override { return answer; }
    // Appearing, the backdrop stays at full alpha while the rest fades in.
    bool KeepsBackdropOpaque() const { return GetState() == MATERIALIZING && m_backdrop->GetAlpha() == 1.0f; }

    // Set by a test while the window is open and read back through GetAnswer when it closes, so a
    // yes or no can be given without pressing any button.
    bool answer = false;
    int shows = 0;

private:
    StaticSpriteObj* m_backdrop;
};

// The windows the menu opens, by id; the menu itself stands on an empty stack.
const int OPENED_IDS[] = {WND_STORY,           WND_CONTINUE_LAST_GAME, WND_START_NEW_GAME, WND_IDEA_INFO,
                          WND_CONGRATULATIONS, WND_HIGH_SCORES,        WND_OPTIONS,        WND_TROPHIES,
                          WND_IDEAS,           WND_REALLY_QUIT};

// The usual order is progress, Build, then Open or CompleteLevelAndOpen. The config has to be
// final before Build, because the menu reads and checks its keys while it is constructed. The
// player's progress may still change afterwards: the planet and the flags follow it on the next
// frame.
class MainMenuWndTest : public WidgetsWorld
{
protected:
    void SetUp() override
    {
        WidgetsWorld::SetUp();
        EngineTesting::SetFixedStep(TICK);
        // Only the screenshots look at the frame.
        EngineTesting::SetDrawing(false);
        // These short times replace the data's own before any test builds the menu. The fades of
        // 0.25 take two frames, the life, the pause and the turn of 1.0 take eight, and the frame
        // counts in the tests rest on them.
        ConfigSection& section = Section();
        section.SetFloat(ROTATE_TIME, "PlanetRotateTime");
        section.SetFloat(1.0f, "TimeBetweenTitleAnims");
        section.SetFloat(0.25f, "LevelInfoAppearTime");
        section.SetFloat(1.0f, "LevelInfoLifeTime");
        section.SetFloat(0.25f, "LevelInfoDisappearTime");
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
        // Taking the list also empties it, so an address launched earlier cannot be counted by the
        // test about to run.
        EngineTesting::TakeLaunchedUrls();
    }

    static ConfigSection& Section() { return g_gui->GetConfig().GetSection("MainMenu"); }
    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }

    // The screens play starts on, the menu, and stand-ins for the windows it opens but those left out.
    void Build(const std::vector<int>& leftOut = {})
    {
        g_gui->AddWindow(WND_GAME_FIELD, new GameFieldWnd());
        g_gui->AddWindow(WND_LEVEL_BEGIN, new LevelBeginWnd());
        g_gui->AddWindow(WND_READY_GO, new ReadyGoWnd());
        g_gui->AddWindow(WND_MINIGAME, new MinigameWnd());
        g_gui->AddWindow(WND_MINIGAME_COMPLETE, new MinigameCompleteWnd());
        // The menu is made before the windows it opens, so it cannot take pointers to them in its
        // constructor and has to look them up by id when they are needed. That is also what lets a
        // test leave some of them out.
        menu = new MainMenuWnd();
        g_gui->AddWindow(WND_MAIN_MENU, menu);
        for (int id : OPENED_IDS)
            if (std::find(leftOut.begin(), leftOut.end(), id) == leftOut.end())
            {
                // Only windows that were built get an entry. Indexing the map with an id that was
                // left out would insert a null pointer, so test code that is not sure of the id
                // asks count first.
                standIns[id] = new StandInWnd();
                g_gui->AddWindow(id, standIns[id]);
            }
    }
    // Pushed afresh, and the frames until it takes input.
    void Open()
    {
        g_gui->PushWindow(WND_MAIN_MENU, false, false);
        // Twenty frames are 2.5 seconds, a bound that turns a menu stuck in its opening into a
        // failure instead of an endless loop. A failed ASSERT leaves only this helper; the test
        // that called it runs on.
        ASSERT_TRUE(FramesUntil([this] { return menu->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 20));
    }
    // The first n levels finished.
    static void FinishLevels(int n)
    {
        for (int i = 0; i < n; ++i)
            FinishLevel(ThePlayer());
    }
    // As the minigame leaves after Ok: the level completed, the menu pushed afresh.
    void CompleteLevelAndOpen()
    {
        FinishLevel(ThePlayer());
        // This marks the coming show as one after a completed level. The timer is put at the full
        // turn time, so the planet is first drawn one step short of the new level; without it the
        // push would look like an ordinary opening, with Play instead of Play Next.
        menu->ResetPlanetTimer();
        // No frame is run after the push, so callers see the menu exactly as its show left it and
        // can count the frames of the turn from here.
        g_gui->PushWindow(WND_MAIN_MENU, false, false);
    }
    // The window pushed over the menu closes at once; the menu is shown with it.
    void Close(int id)
    {
        // If some other window is on top, the helper stops here and pops nothing, so a wrong
        // window is reported rather than closed.
        ASSERT_EQ(id, g_gui->GetTopWindowId());
        g_gui->PopWindow(id);
    }
    static void Click(const Vector2& p) { ClickAt(p.x, p.y); }
    static Vector2 Pos(const char* key) { return Section().GetVector2(key); }
    static int Top() { return g_gui->GetTopWindowId(); }
    // The angle expected for a level, with timer seconds of the turn still to go. Each finished
    // level turns the planet one step in the negative direction, and the remaining time holds it
    // back by a fraction of a step. Level 4 with 0.5 left gives -(3 - 0.5) * 36 = -90 degrees;
    // with the full time left the result is the angle of the level before.
    static float PlanetAngle(int level, float timer = 0.0f)
    {
        return -(static_cast<float>(level - 1) - timer / ROTATE_TIME) * STEP_ANGLE;
    }

    MainMenuWnd* menu = nullptr;
    std::map<int, StandInWnd*> standIns;
};

TEST_F(MainMenuWndTest, AFreshPushFadesInWithItsMusicAndTakesInputOnlyOnceShown)
{
    Build();
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
    EXPECT_EQ(MainMenuWnd::STATE_OPENING, menu->GetMenuState());
    EXPECT_TRUE(g_gui->IsFading());
    EXPECT_EQ(MUSIC_MAIN_MENU, g_app->GetMusicServer()->GetCurrentType());
    EXPECT_EQ(MusicServer::STATE_FADING_IN, g_app->GetMusicServer()->GetState());
    EXPECT_TRUE(menu->GetPlayButton()->IsVisible());
    EXPECT_FALSE(menu->GetPlayNextButton()->IsVisible());
    // Escape (the Quit button's key) is ignored while the menu opens.
    EngineTesting::Key(HGEK_ESCAPE, true, HGEK_ESCAPE);
    Frames(1);
    EngineTesting::Key(HGEK_ESCAPE, false);
    EXPECT_EQ(0, standIns[WND_REALLY_QUIT]->shows);
    ASSERT_TRUE(FramesUntil([this] { return menu->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 10));
    EXPECT_FALSE(g_gui->IsFading());
    // Not after a minigame: the planet stands at the first level, only the greeting shows.
    EXPECT_FALSE(menu->IsPlanetTurning());
    EXPECT_FLOAT_EQ(0.0f, menu->GetPlanet()->GetAngle());
    EXPECT_TRUE(menu->GetWayMarks().empty());
    // The greeting is looked for a frame after the menu became active, which gives its update the
    // chance to add the bubble.
    Frames(1);
    ASSERT_NE(nullptr, menu->GetLevelInfoSpeech());
    EXPECT_TRUE(menu->IsStoryInfoShowing());
    EXPECT_EQ(Texture(Section().GetString("StoryInfoImg")), TextureOf(menu->GetLevelInfoSpeech()));
    // The same key that was ignored during the opening now brings up the question, which shows
    // that the zero above came from the menu's state and not from a key that never arrived.
    EngineTesting::Key(HGEK_ESCAPE, true, HGEK_ESCAPE);
    Frames(1);
    EngineTesting::Key(HGEK_ESCAPE, false);
    EXPECT_EQ(WND_REALLY_QUIT, Top());
}

// The player's progress a case starts from.
enum class Progress
{
    // The player's level for these is 1, 2, 1 and LAST + 1 in turn: with the minigame due every
    // sublevel is passed, but the level itself is not finished yet.
    NEW_GAME,
    LEVEL_2,
    MINIGAME_DUE,
    COMPLETED,
};

// Moves the player on from where they stand and never resets. NEW_GAME therefore does nothing and
// relies on a fresh player, and LEVEL_2 finishes one more level whatever the current one is.
// COMPLETED can be asked for from any level and changes nothing when the game is already
// completed.
void SetProgress(Progress progress)
{
    Player& player = g_gameLogic->GetPlayer();
    switch (progress)
    {
    case Progress::NEW_GAME:
        break;
    case Progress::LEVEL_2:
        FinishLevel(player);
        break;
    case Progress::MINIGAME_DUE:
        PassEverySublevel(player);
        break;
    case Progress::COMPLETED:
        while (!player.IsGameCompleted())
            FinishLevel(player);
        break;
    }
}

// One row of the table below: the situation in which a window closes over the menu, followed by
// what the menu must do about it.
struct ClosedCase
{
    const char* name;
    Progress progress;
    int closed;    // the window that closes over the menu
    bool answer;   // what it answers
    bool fadedOut; // the screen is black when it closes
    int top;       // the top window once the menu has gone on
    bool waits;    // ... only after a fade of its own
    bool opaque;   // the window pushed keeps its backdrop opaque while it appears
    bool turning;  // the planet turns a step
    int level;     // the player's level afterwards
};

// GoogleTest prints the parameter of a failed case with this operator; without it the struct would
// appear as a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const ClosedCase& c)
{
    return out << c.name;
}

// The fixture already derives from testing::Test, so the parameter is mixed in with
// WithParamInterface; TestWithParam would bring in a second Test base.
class MainMenuClosedWindowTest : public MainMenuWndTest, public testing::WithParamInterface<ClosedCase>
{
};

TEST_P(MainMenuClosedWindowTest, TheMenuGoesOnByTheWindowThatClosed)
{
    const ClosedCase& c = GetParam();
    SetProgress(c.progress);
    Build();
    Open();
    // The test pushes the window itself instead of clicking its button, so that a window can be
    // closed at a progress where the menu would not have offered it.
    g_gui->PushWindow(c.closed, false, true);
    standIns[c.closed]->answer = c.answer;
    if (c.fadedOut)
    {
        // The black has to be complete before the window closes, because the menu decides at that
        // moment: over black it goes on at once, otherwise it first runs a fade of its own.
        g_gui->FadeOut(false);
        ASSERT_TRUE(FramesUntil([] { return g_gui->IsFadedOut(); }, 10));
    }
    Close(c.closed);
    if (c.waits)
    {
        // While its own fade runs the menu stays on top in this state, and play begins only once
        // the screen is black.
        EXPECT_EQ(MainMenuWnd::STATE_STARTING_GAME, menu->GetMenuState());
        EXPECT_EQ(WND_MAIN_MENU, Top());
        EXPECT_TRUE(FramesUntil([&c] { return Top() == c.top; }, 10));
    }
    EXPECT_EQ(c.top, Top());
    // Real windows such as the game field have no entry here and are skipped. The window that
    // closed is left out as well, since its count would include the push made by this test.
    if (standIns.count(c.top) && c.top != c.closed)
    {
        EXPECT_EQ(1, standIns[c.top]->shows);
        EXPECT_EQ(c.opaque, standIns[c.top]->KeepsBackdropOpaque());
    }
    EXPECT_EQ(c.turning, menu->IsPlanetTurning());
    EXPECT_EQ(c.turning, menu->GetPlayNextButton()->IsVisible());
    // The two buttons share one place on the screen, so exactly one of them may be visible: Play
    // Next while the planet turns for a completed level, Play otherwise.
    EXPECT_NE(c.turning, menu->GetPlayButton()->IsVisible());
    if (c.turning)
    {
        // No frame has run since the close, so the turn must stand at its very start with the
        // whole time still to go.
        EXPECT_FLOAT_EQ(ROTATE_TIME, menu->GetPlanetTimer());
        EXPECT_EQ(Piggie::STATE_LOOP, menu->GetPiggie()->GetState());
    }
    EXPECT_EQ(c.level, ThePlayer().GetGlobalNumLevel());
}

// The number of levels in the built data. Finishing the last one moves the player to LAST + 1,
// which is why the completed rows expect 11.
const int LAST = 10;
// Read a row as: at this progress, this window closes with this answer, over black or not, and
// then that window is on top. For example, Continue answered with no at level 2 opens the new game
// question with its backdrop opaque at once, and the level stays 2. The same question answered
// with yes on a completed game brings the player back to level 1 and opens the story.
const ClosedCase CLOSED_CASES[] = {
    {"story_over_black_starts_play", Progress::LEVEL_2, WND_STORY, false, true, WND_GAME_FIELD, false, false, false, 2},
    {"story_fades_out_then_play", Progress::LEVEL_2, WND_STORY, false, false, WND_GAME_FIELD, true, false, false, 2},
    {"story_then_the_pending_minigame", Progress::MINIGAME_DUE, WND_STORY, false, true, WND_MINIGAME, false, false,
     false, 1},
    {"final_story_congratulates", Progress::COMPLETED, WND_STORY, false, false, WND_CONGRATULATIONS, false, false,
     false, LAST + 1},
    {"final_story_over_black_congratulates", Progress::COMPLETED, WND_STORY, false, true, WND_CONGRATULATIONS, false,
     false, false, LAST + 1},
    {"idea_turns_the_planet", Progress::LEVEL_2, WND_IDEA_INFO, false, false, WND_MAIN_MENU, false, false, true, 2},
    {"last_idea_opens_the_final_story", Progress::COMPLETED, WND_IDEA_INFO, false, false, WND_STORY, false, true, false,
     LAST + 1},
    {"continue_yes_opens_the_story", Progress::LEVEL_2, WND_CONTINUE_LAST_GAME, true, false, WND_STORY, false, true,
     false, 2},
    {"continue_no_asks_for_a_new_game", Progress::LEVEL_2, WND_CONTINUE_LAST_GAME, false, false, WND_START_NEW_GAME,
     false, true, false, 2},
    {"new_game_yes_resets_and_opens_the_story", Progress::COMPLETED, WND_START_NEW_GAME, true, false, WND_STORY, false,
     true, false, 1},
    {"new_game_no_leaves_the_menu", Progress::COMPLETED, WND_START_NEW_GAME, false, false, WND_MAIN_MENU, false, false,
     false, LAST + 1},
    {"congratulations_then_high_scores", Progress::COMPLETED, WND_CONGRATULATIONS, false, false, WND_HIGH_SCORES, false,
     true, false, LAST + 1},
    {"options_change_nothing", Progress::LEVEL_2, WND_OPTIONS, true, false, WND_MAIN_MENU, false, false, false, 2},
};
// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores, and no two rows may share one.
INSTANTIATE_TEST_SUITE_P(Closed, MainMenuClosedWindowTest, testing::ValuesIn(CLOSED_CASES),
                         [](const testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuWndTest, TheFinalCongratulationsOpenAtOnce)
{
    SetProgress(Progress::COMPLETED);
    Build();
    Open();
    g_gui->PushWindow(WND_STORY, false, true);
    Close(WND_STORY);
    ASSERT_EQ(WND_CONGRATULATIONS, Top());
    // Being shown at once, the window is never seen materializing. That is why the congratulations
    // rows of the table expect no opaque backdrop although the window follows another one
    // directly.
    EXPECT_TRUE(standIns[WND_CONGRATULATIONS]->IsShown());
}

// A button is named by the config key of its position, so the click lands wherever the data puts
// it.
struct ButtonCase
{
    const char* name;
    Progress progress;
    const char* posKey;
    int opens;
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& c)
{
    return out << c.name;
}

class MainMenuButtonTest : public MainMenuWndTest, public testing::WithParamInterface<ButtonCase>
{
};

TEST_P(MainMenuButtonTest, AClickOpensTheButtonsWindow)
{
    const ButtonCase& c = GetParam();
    SetProgress(c.progress);
    Build();
    Open();
    Click(Pos(c.posKey));
    EXPECT_EQ(c.opens, Top());
    EXPECT_EQ(1, standIns[c.opens]->shows);
    // Opened by a click on the bare menu, a window fades in together with its backdrop. The
    // backdrop is kept opaque only when one window takes the place of another, as in the table
    // above.
    EXPECT_FALSE(standIns[c.opens]->KeepsBackdropOpaque());
}

// The first four rows press the same spot. A new game goes straight to the story, a started one
// asks whether to continue, even with just the minigame left, and a completed one asks whether to
// start anew.
const ButtonCase BUTTON_CASES[] = {
    {"play_a_new_game", Progress::NEW_GAME, "BtnStartGamePos", WND_STORY},
    {"play_on", Progress::LEVEL_2, "BtnStartGamePos", WND_CONTINUE_LAST_GAME},
    {"play_on_with_the_minigame_due", Progress::MINIGAME_DUE, "BtnStartGamePos", WND_CONTINUE_LAST_GAME},
    {"play_a_completed_game", Progress::COMPLETED, "BtnStartGamePos", WND_START_NEW_GAME},
    {"options", Progress::NEW_GAME, "BtnOptionsPos", WND_OPTIONS},
    {"high_scores", Progress::NEW_GAME, "BtnHighScoresPos", WND_HIGH_SCORES},
    {"trophies", Progress::NEW_GAME, "BtnTrophiesPos", WND_TROPHIES},
    {"ideas", Progress::NEW_GAME, "BtnIdeasPos", WND_IDEAS},
    {"quit", Progress::NEW_GAME, "BtnQuitPos", WND_REALLY_QUIT},
};
INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuButtonTest, testing::ValuesIn(BUTTON_CASES),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenuWndTest, PlayNextAfterACompletedLevelOpensTheStory)
{
    Build();
    CompleteLevelAndOpen();
    ASSERT_TRUE(FramesUntil([this] { return menu->GetMenuState() == MainMenuWnd::STATE_ACTIVE; }, 10));
    // The player is at level 2, as in the play_on row, and the click lands on the same spot.
    // Coming from a completed level, the button leads to the story without the question whether to
    // continue.
    Click(Pos("BtnStartGamePos"));
    EXPECT_EQ(WND_STORY, Top());
}

TEST_F(MainMenuWndTest, ButtonsWhoseWindowsAreNotBuiltDoNothing)
{
    // A completed game is the telling case: Play then leads to the new game question, whose yes
    // resets the player. With that window absent, the progress must survive the click.
    SetProgress(Progress::COMPLETED);
    Build(std::vector<int>(std::begin(OPENED_IDS), std::end(OPENED_IDS)));
    Open();
    for (const char* key :
         {"BtnStartGamePos", "BtnOptionsPos", "BtnHighScoresPos", "BtnTrophiesPos", "BtnIdeasPos", "BtnQuitPos"})
    {
        Click(Pos(key));
        EXPECT_EQ(WND_MAIN_MENU, Top()) << key;
        EXPECT_EQ(MainMenuWnd::STATE_ACTIVE, menu->GetMenuState()) << key;
    }
    EXPECT_TRUE(ThePlayer().IsGameCompleted()) << "no new game without its question";
}

TEST_F(MainMenuWndTest, PlayOnANewGameOpensTheStoryAndPlayFollowsItsClose)
{
    Build();
    SetProgress(Progress::NEW_GAME);
    const int level = ThePlayer().GetGlobalNumLevel();
    Open();
    Click(Pos("BtnStartGamePos"));
    // The story closes without the screen faded out: the menu fades it, then play starts.
    Close(WND_STORY);
    // The click went to the story, and its close without a black screen sends the menu through the
    // waiting branch. The frames below let that fade finish.
    EXPECT_EQ(MainMenuWnd::STATE_STARTING_GAME, menu->GetMenuState());
    EXPECT_TRUE(g_gui->IsFading());
    ASSERT_TRUE(FramesUntil([] { return Top() == WND_GAME_FIELD; }, 10));
    const auto* field = static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD));
    EXPECT_EQ(GameFieldWnd::STATE_START, field->GetLevelState());
    EXPECT_EQ(level, ThePlayer().GetGlobalNumLevel());
}

TEST_F(MainMenuWndTest, StartGameLeavesForThePendingMinigameOrTheSublevel)
{
    Build();
    for (bool minigame : {true, false})
    {
        SCOPED_TRACE(minigame ? "minigame due" : "sublevel");
        if (minigame)
            SetProgress(Progress::MINIGAME_DUE);
        else
            ThePlayer().Reset();
        // This completes a level in both rounds, so the planet is turning and the level's bubble
        // is up when StartGame is called. The reset above brings the second round back to level 1,
        // which this call then finishes.
        CompleteLevelAndOpen();
        if (minigame)
        {
            // The level completed above; its minigame is due again for this case.
            SetProgress(Progress::MINIGAME_DUE);
        }
        Frames(2);
        ASSERT_NE(nullptr, menu->GetLevelInfoSpeech());
        // Called in the middle of the turn on purpose: leaving has to drop the bubble, stop the
        // timer and calm the pig at once, or they would still be running when the menu is shown
        // again.
        menu->StartGame();
        EXPECT_EQ(minigame ? WND_MINIGAME : WND_GAME_FIELD, Top());
        EXPECT_EQ(nullptr, menu->GetLevelInfoSpeech()) << "the bubble goes at once";
        EXPECT_FALSE(menu->IsPlanetTurning());
        EXPECT_FLOAT_EQ(0.0f, menu->GetPlanetTimer());
        EXPECT_EQ(Piggie::STATE_IDLE, menu->GetPiggie()->GetState());
        Frames(1);
        // A resumed minigame skips the idea picture it showed when it first opened.
        EXPECT_EQ(minigame ? WND_MINIGAME : WND_GAME_FIELD, Top());
        EXPECT_EQ(0, standIns[WND_IDEA_INFO]->shows);
        // The screen that play began on is removed, so the next push of the menu does not land on
        // top of it.
        g_gui->PopWindow(Top());
    }
    // The greeting waits only for the first start of the run.
    Open();
    Frames(2);
    EXPECT_FALSE(menu->IsStoryInfoShowing());
}

TEST_F(MainMenuWndTest, ThePlanetStandsAtTheLevelWithAFlagForEachFinishedOne)
{
    Build();
    Open();
    const Vector2 centre = Pos("SunPos");
    const float radius = Section().GetFloat("PlanetWayRadius");
    const struct
    {
        int finish; // levels finished before the look
        // The finish counts add up from row to row, as the same player goes on: 0, 1, 3, 8, 9 and
        // 10 levels are done. The last two rows both expect LAST, because the planet does not turn
        // past the last level when the game is completed.
        int level;  // the level the planet stands at
    } CASES[] = {{0, 1}, {1, 2}, {2, 4}, {5, 9}, {1, LAST}, {1, LAST}};
    for (const auto& c : CASES)
    {
        FinishLevels(c.finish);
        // The menu brings the planet and the flags in line with the player during its update, so a
        // frame has to pass after the progress changes.
        Frames(1);
        SCOPED_TRACE(testing::Message() << "level " << c.level << (ThePlayer().IsGameCompleted() ? ", completed" : ""));
        EXPECT_NEAR(PlanetAngle(c.level), menu->GetPlanet()->GetAngle(), 1e-5f);
        // One flag for each level behind the planet. In the completed row this stays at LAST - 1,
        // as the planet still stands at the last level.
        ASSERT_EQ(static_cast<size_t>(c.level - 1), menu->GetWayMarks().size());
        for (size_t i = 0; i < menu->GetWayMarks().size(); ++i)
        {
            // The first level's flag furthest round, the last finished one a step behind the top.
            const float t = PlanetAngle(c.level) + static_cast<float>(i) * STEP_ANGLE;
            const StaticSpriteObj* mark = menu->GetWayMarks()[i];
            EXPECT_NEAR(t, mark->GetAngle(), 1e-5f);
            // Angles are measured from the top of the circle with y growing downwards, so 0 is
            // straight up and negative angles lie to the left. At level 4 the three flags stand at
            // -108, -72 and -36 degrees.
            EXPECT_NEAR(centre.x + radius * std::sin(t), mark->GetPos().x, 1e-3f);
            EXPECT_NEAR(centre.y - radius * std::cos(t), mark->GetPos().y, 1e-3f);
            EXPECT_EQ(4.0f, mark->GetZ());
        }
    }
    ThePlayer().Reset();
    Frames(1);
    EXPECT_TRUE(menu->GetWayMarks().empty());
    EXPECT_EQ(0.0f, menu->GetPlanet()->GetAngle());
}

TEST_F(MainMenuWndTest, AfterACompletedLevelThePlanetTurnsOneStepWhileThePigDances)
{
    Build();
    // Two levels here and one more in the next call bring the player to level 4, so the turn runs
    // from -72 to -108 degrees.
    FinishLevels(2);
    CompleteLevelAndOpen();
    EXPECT_TRUE(menu->GetPlayNextButton()->IsVisible());
    EXPECT_FALSE(menu->GetPlayButton()->IsVisible());
    ASSERT_NE(nullptr, menu->GetLevelInfoSpeech());
    EXPECT_EQ(Texture(ThePlayer().GetCurLevelProps().LevelInfoTextPicture), TextureOf(menu->GetLevelInfoSpeech()));
    EXPECT_EQ(Piggie::STATE_LOOP, menu->GetPiggie()->GetState());
    // Level 4 now: from two steps round to three, the new flag planted at the top.
    Frames(1);
    // One frame leaves 0.875 of the second: -(3 - 0.875) * 36 = -76.5 degrees. The turn already
    // runs while the menu is still fading in.
    EXPECT_NEAR(PlanetAngle(4, ROTATE_TIME - TICK), menu->GetPlanet()->GetAngle(), 1e-5f);
    ASSERT_EQ(3u, menu->GetWayMarks().size());
    // The flags ride along with the planet. The newest one starts at the top and after one frame
    // is an eighth of a step away from it, at -4.5 degrees.
    EXPECT_NEAR(-TICK / ROTATE_TIME * STEP_ANGLE, menu->GetWayMarks().back()->GetAngle(), 1e-5f);
    Frames(3);
    EXPECT_NEAR(PlanetAngle(4, 0.5f), menu->GetPlanet()->GetAngle(), 1e-5f);
    // The pig takes no poke while the planet turns.
    Click(Pos("PiggiePos"));
    EXPECT_EQ(Piggie::STATE_LOOP, menu->GetPiggie()->GetState());
    ASSERT_TRUE(FramesUntil([this] { return !menu->IsPlanetTurning(); }, 10));
    EXPECT_NEAR(PlanetAngle(4), menu->GetPlanet()->GetAngle(), 1e-5f);
    EXPECT_EQ(Piggie::STATE_IDLE, menu->GetPiggie()->GetState());
    Click(Pos("PiggiePos"));
    EXPECT_EQ(Piggie::STATE_POKE, menu->GetPiggie()->GetState());
}

TEST_F(MainMenuWndTest, WithTheIdeaShownAfterTheMinigameThePlanetWaitsForIt)
{
    // With this setting the idea is shown over the menu instead of inside the minigame, so the
    // show after a completed level must not begin the turn; the close of the idea window does.
    Tune().IdeaInfoInMinigame = false;
    Build();
    CompleteLevelAndOpen();
    EXPECT_FALSE(menu->IsPlanetTurning());
    EXPECT_TRUE(menu->GetPlayButton()->IsVisible());
    EXPECT_EQ(nullptr, menu->GetLevelInfoSpeech());
    // One step short of level 2 until the idea closes.
    Frames(1);
    EXPECT_NEAR(PlanetAngle(2, ROTATE_TIME), menu->GetPlanet()->GetAngle(), 1e-5f);
    g_gui->PushWindow(WND_IDEA_INFO, false, true);
    Close(WND_IDEA_INFO);
    EXPECT_TRUE(menu->IsPlanetTurning());
    EXPECT_TRUE(menu->GetPlayNextButton()->IsVisible());
    Tune().IdeaInfoInMinigame = true;
}

TEST_F(MainMenuWndTest, TheTitleFlashesAfterItsPauseAndAgainAfterEachPause)
{
    Build();
    // Each time the sound starts it gets another channel, so a changed value means it was played
    // again and an equal one means silence.
    const auto flashChannel = [] { return ChannelOf("mm_flash.ogg"); };
    HCHANNEL channel = flashChannel();
    g_gui->PushWindow(WND_MAIN_MENU, false, false);
    // "TimeBetweenTitleAnims" of 1 s: eight updates of the pause, the ninth flashes.
    Frames(8);
    EXPECT_FALSE(menu->GetTitle()->IsRunning());
    EXPECT_EQ(channel, flashChannel());
    Frames(1);
    EXPECT_TRUE(menu->GetTitle()->IsRunning());
    EXPECT_NE(channel, flashChannel());
    ASSERT_TRUE(FramesUntil([this] { return !menu->GetTitle()->IsRunning(); }, 20));
    // The next pause starts with the update that ends the run; covered, the flash is silent.
    g_gui->PushWindow(WND_OPTIONS, false, true);
    channel = flashChannel();
    // The update that ended the run was the first of the eight, so seven more use up the pause and
    // the next one flashes. The pause keeps counting although another window covers the menu.
    Frames(7);
    EXPECT_FALSE(menu->GetTitle()->IsRunning());
    Frames(1);
    EXPECT_TRUE(menu->GetTitle()->IsRunning());
    EXPECT_EQ(channel, flashChannel());
    Close(WND_OPTIONS);
    ASSERT_TRUE(FramesUntil([this] { return !menu->GetTitle()->IsRunning(); }, 20));
    Frames(8);
    EXPECT_NE(channel, flashChannel());
}

TEST_F(MainMenuWndTest, ABubbleFadesInHoldsAndFadesOutThenGoes)
{
    Wnd* host = AddHost();
    g_gui->PushWindow(HOST_ID, false, true);
    // 0.25 s in, 0.5 s shown, 0.25 s out at 0.125 s a frame.
    auto* speech = new PiggieSpeech("gfx/menu/story_info.png", Vector2(500.0f, 300.0f), 0.25f, 0.5f, 0.25f);
    // The bubble removes itself at the end, after which the raw pointer must not be touched.
    // Looking it up by this id tells whether it is still there.
    const int id = host->AddObj(speech);
    EXPECT_EQ(0.0f, speech->GetAlpha());
    const struct
    {
        int phase;
        // A phase ends on the update after its time has run out, which costs one frame at full
        // alpha. Frames 1 and 2 fade in, 3 changes over, 4 to 7 hold, 8 changes over, and 9 and 10
        // fade out; the frame after that removes the bubble.
        float alpha;
    } FRAMES[] = {{0, 0.5f}, {0, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f},
                  {1, 1.0f}, {1, 1.0f}, {2, 1.0f}, {2, 0.5f}, {2, 0.0f}};
    for (const auto& f : FRAMES)
    {
        Frames(1);
        ASSERT_EQ(speech, host->GetObjContainer().GetEntityByObjId(id));
        EXPECT_EQ(f.phase, speech->GetPhase());
        EXPECT_FLOAT_EQ(f.alpha, speech->GetAlpha());
    }
    Frames(1);
    EXPECT_EQ(nullptr, host->GetObjContainer().GetEntityByObjId(id));
    // Sent away while it appears, it fades out from where it is.
    speech = new PiggieSpeech("gfx/menu/story_info.png", Vector2(500.0f, 300.0f), 0.25f, 0.5f, 0.25f);
    host->AddObj(speech);
    Frames(1);
    speech->Disappear();
    // A repeated call must make no difference: the phase stays the same and the fade goes on as
    // after the first one.
    speech->Disappear();
    EXPECT_EQ(PiggieSpeech::PHASE_DISAPPEARING, speech->GetPhase());
    Frames(1);
    EXPECT_FLOAT_EQ(0.5f, speech->GetAlpha());
}

TEST_F(MainMenuWndTest, TheGreetingGivesWayToARequestedLevelBubble)
{
    Build();
    Open();
    Frames(1);
    ASSERT_TRUE(menu->IsStoryInfoShowing());
    menu->RequestLevelInfo();
    Frames(1);
    ASSERT_NE(nullptr, menu->GetLevelInfoSpeech());
    // The greeting is not swapped on the spot. It is first sent away and the requested bubble has
    // to wait until it has gone, so the wait below asks for both: no greeting, and a bubble
    // present.
    EXPECT_EQ(PiggieSpeech::PHASE_DISAPPEARING, menu->GetLevelInfoSpeech()->GetPhase());
    ASSERT_TRUE(FramesUntil([this] { return !menu->IsStoryInfoShowing() && menu->GetLevelInfoSpeech(); }, 10));
    EXPECT_EQ(Texture(ThePlayer().GetCurLevelProps().LevelInfoTextPicture), TextureOf(menu->GetLevelInfoSpeech()));
    EXPECT_EQ(10.0f, menu->GetLevelInfoSpeech()->GetZ());
    // No level is left to announce once the game is completed.
    ASSERT_TRUE(FramesUntil([this] { return menu->GetLevelInfoSpeech() == nullptr; }, 20));
    SetProgress(Progress::COMPLETED);
    menu->RequestLevelInfo();
    Frames(2);
    EXPECT_EQ(nullptr, menu->GetLevelInfoSpeech());
}

TEST_F(MainMenuWndTest, ThePigCountsAsAControlWhereNoButtonLies)
{
    Build();
    Open();
    const Vector2 pig = Pos("PiggiePos");
    // The pig's circle grows with its drawn size. Half a pixel inside the edge it is still found,
    // while a point exactly at this distance is outside.
    const float reach = Tune().PiggieRadius * Section().GetFloat("PiggieScale");
    EXPECT_EQ(menu->GetPiggie(), menu->FindControlAt(pig));
    EXPECT_EQ(menu->GetPiggie(), menu->FindControlAt(pig + Vector2(reach - 0.5f, 0.0f)));
    EXPECT_EQ(nullptr, menu->FindControlAt(pig + Vector2(0.0f, reach)));
    EXPECT_EQ(menu->GetQuitButton(), menu->FindControlAt(Pos("BtnQuitPos")));
    // Hovered, it is no button: nothing shakes.
    MouseTo(pig.x, pig.y);
    Frames(2);
    Click(pig);
    EXPECT_EQ(Piggie::STATE_POKE, menu->GetPiggie()->GetState());
}

TEST_F(MainMenuWndTest, APressOnThePublishersBadgeOpensItsWebAddress)
{
    Section().SetString("https://kestrun.example/quillory", "PublisherUrl");
    Build();
    Open();
    std::vector<float> area;
    // Four numbers in the order left, top, right, bottom, as the rows below use them.
    ParseFloatList(Section().GetString("PublisherLogoArea"), area);
    const float midX = (area[0] + area[2]) / 2, midY = (area[1] + area[3]) / 2;
    const struct
    {
        float x, y;
        // The left and top edges belong to the badge, the right and bottom ones do not, and one
        // pixel to the left of it is outside too.
        bool opens;
    } PRESSES[] = {
        {area[0], midY, true},  {midX, area[1], true},         {area[2], midY, false},
        {midX, area[3], false}, {area[0] - 1.0f, midY, false}, {midX, midY, true},
    };
    for (const auto& p : PRESSES)
    {
        // The mouse is moved and a frame run before the press, so that the press is judged at the
        // new place and not at the one of the row before.
        MouseTo(p.x, p.y);
        Frames(1);
        MouseButton(true);
        Frames(1);
        // A release opens nothing.
        EXPECT_EQ(p.opens ? 1u : 0u, EngineTesting::TakeLaunchedUrls().size()) << p.x << " " << p.y;
        MouseButton(false);
        Frames(1);
        EXPECT_TRUE(EngineTesting::TakeLaunchedUrls().empty());
    }
}

TEST_F(MainMenuWndTest, OnlyAnHttpOrHttpsAddressIsOpened)
{
    Build();
    const struct
    {
        const char* url;
        // To be opened, the text has to begin with the scheme and both slashes, in capitals or
        // not, have something after them, and hold no space or tab. An accepted address is
        // launched exactly as written, so the one in capitals is expected back in capitals.
        bool opens;
    } URLS[] = {
        {"https://kestrun.example/quillory", true},
        {"http://kestrun.example", true},
        {"HTTPS://KESTRUN.EXAMPLE", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:kestrun.example", false},
        {"--help https://kestrun.example", false},
        {"https://kestrun.example/a b", false},
        {"https://kestrun.example/\tx", false},
        {"ftp://kestrun.example", false},
    };
    std::vector<float> area;
    ParseFloatList(Section().GetString("PublisherLogoArea"), area);
    MouseTo((area[0] + area[2]) / 2, (area[1] + area[3]) / 2);
    Frames(1);
    for (const auto& u : URLS)
    {
        Section().SetString(u.url, "PublisherUrl");
        // The address is read when the window is built, so each one needs a menu of its own. It is
        // never added to the GUI; the press is handed to it directly, and the mouse placed before
        // the loop already lies on the badge.
        MainMenuWnd wnd;
        EXPECT_FALSE(wnd.MouseLButton(true));
        const std::vector<std::string> launched = EngineTesting::TakeLaunchedUrls();
        EXPECT_EQ(u.opens ? std::vector<std::string>{u.url} : std::vector<std::string>{}, launched) << u.url;
    }
}

// The publisher has no web page: the shipped badge leads nowhere, and that is no fault to log.
TEST_F(MainMenuWndTest, TheShippedBadgeHasNoAddressAndOpensNothingQuietly)
{
    // Opened before the menu is built, so that a message written during construction would be
    // found as well as one written by the click.
    const TestLog log(Root() + "/test.log");
    Build();
    Open();
    std::vector<float> area;
    ParseFloatList(Section().GetString("PublisherLogoArea"), area);
    Click(Vector2((area[0] + area[2]) / 2, (area[1] + area[3]) / 2));
    EXPECT_TRUE(EngineTesting::TakeLaunchedUrls().empty());
    EXPECT_EQ(log.Text().find("Publisher address"), std::string::npos) << log.Text();
}

TEST_F(MainMenuWndTest, EveryKeyItReadsIsCheckedWhenItIsBuilt)
{
    // When the constructor throws, the language frees the memory and the delete is not reached;
    // when it succeeds, the window is destroyed at once. ThrownMessage gives an empty text if
    // nothing was thrown.
    const auto build = [] { delete new MainMenuWnd(); };
    const char* KEYS[] = {"SunPos",
                          "RaysRotSpeed",
                          "CloudsRotSpeed",
                          "BgPath",
                          "Sunlight",
                          "Image",
                          "CloudsImg",
                          "CloudsPos",
                          "TimeBetweenTitleAnims",
                          "TitlePos",
                          "TitleAnimScale",
                          "PlanetImg",
                          "PiggiePos",
                          "PiggieScale",
                          "BtnPlayImg",
                          "BtnPlayNextImg",
                          "BtnStartGamePos",
                          "BtnOptionsImg",
                          "BtnOptionsPos",
                          "BtnHighScoresImg",
                          "BtnHighScoresPos",
                          "BtnTrophiesImg",
                          "BtnTrophiesPos",
                          "BtnIdeasImg",
                          "BtnIdeasPos",
                          "BtnQuitImg",
                          "BtnQuitPos",
                          "PlanetRotateTime",
                          "PlanetAngleForOneLevel",
                          "PlanetWayRadius",
                          "PlanetWayFixAngle",
                          "PlanetWayFixRotAngle",
                          "PublisherLogoArea",
                          "PublisherUrl",
                          "PlanetWayImg",
                          "LevelInfoPos",
                          "LevelInfoAppearTime",
                          "LevelInfoLifeTime",
                          "LevelInfoDisappearTime",
                          "StoryInfoImg"};
    for (const char* key : KEYS)
    {
        DropGuiKey("MainMenu", key);
        const std::string message = ThrownMessage(build);
        // The message has to name the very key that was dropped, so each key in the list is proved
        // to be read by the constructor and not only later, when it is first needed.
        EXPECT_NE(message.find(std::string("gui.cfg [MainMenu]: ConfigSection::_GetRawStr(): invalid param ") + key),
                  std::string::npos)
            << message;
    }
    const struct
    {
        const char* key;
        const char* value;
        // Here the key is present but its value cannot be used: a picture that does not exist or
        // is not named, a text that is no vector, a number out of its range, or a list of the
        // wrong length.
        const char* says;
    } BAD[] = {
        {"PlanetWayImg", "gfx/menu/none.png", "gui.cfg [MainMenu] PlanetWayImg: 'gfx/menu/none.png' is missing"},
        {"StoryInfoImg", "gfx/menu/none.png", "gui.cfg [MainMenu] StoryInfoImg: 'gfx/menu/none.png' is missing"},
        {"BtnQuitImg", "gfx/menu/none.png", "gui.cfg [MainMenu] BtnQuitImg: 'gfx/menu/none.png' is missing"},
        {"BgPath", "", "gui.cfg [MainMenu] BgPath: names no picture (the value is empty)"},
        {"LevelInfoPos", "here",
         "gui.cfg [MainMenu]: Config::GetVector2(): param value is not Vector2 for LevelInfoPos"},
        {"PiggiePos", "850 1e30", "gui.cfg [MainMenu]: PiggiePos must lie on the screen"},
        // Drawn at 1e30 the pig overflowed the drawing code; at 0 or below it was not drawn at all.
        {"PiggieScale", "1e30", "gui.cfg [MainMenu]: PiggieScale must be above 0 and at most 10, not 1e+30"},
        {"PiggieScale", "-1", "gui.cfg [MainMenu]: PiggieScale must be above 0 and at most 10, not -1"},
        {"PiggieScale", "nan", "gui.cfg [MainMenu]: PiggieScale must be above 0 and at most 10, not nan"},
        {"TitleAnimScale", "0", "gui.cfg [MainMenu]: TitleAnimScale must be above 0"},
        {"RaysRotSpeed", "1e30", "gui.cfg [MainMenu]: RaysRotSpeed must be from -3600 to 3600"},
        {"PlanetWayRadius", "-5", "gui.cfg [MainMenu]: PlanetWayRadius must be from 0 to 1024"},
        {"PlanetRotateTime", "0", "gui.cfg [MainMenu]: PlanetRotateTime must be above 0"},
        {"LevelInfoAppearTime", "0", "gui.cfg [MainMenu]: LevelInfoAppearTime must be above 0"},
        {"LevelInfoDisappearTime", "-1", "gui.cfg [MainMenu]: LevelInfoDisappearTime must be above 0"},
        {"LevelInfoLifeTime", "1e30", "gui.cfg [MainMenu]: LevelInfoLifeTime must be from 0 to 60"},
        {"PublisherLogoArea", "860 712 1014 7600", "gui.cfg [MainMenu]: PublisherLogoArea must lie on the screen"},
        {"PublisherLogoArea", "1 2 3", "MainMenuWnd:142: Debug assertion failed: publisherLogoAreaNums.size() == 4"},
    };
    for (const auto& b : BAD)
    {
        // Puts the data back before each row, so one value at a time is bad and the message can
        // only come from that one.
        ReloadGui();
        Section().SetString(b.value, b.key);
        const std::string message = ThrownMessage(build);
        EXPECT_NE(message.find(b.says), std::string::npos) << message;
    }
    ReloadGui();
    // The counterpart of the rows above: with the data restored the menu builds without a message,
    // so the failures came from the changed keys.
    EXPECT_EQ("", ThrownMessage(build));
}

// Each look as its name says: the planet at the level played, a way mark for each level done.
TEST_F(MainMenuWndTest, LooksOnAFreshProfileAndAfterFinishedLevels)
{
    Build();
    Open();
    Frames(8);
    Shot("main_menu_fresh");
    EXPECT_FLOAT_EQ(PlanetAngle(1), menu->GetPlanet()->GetAngle());
    EXPECT_TRUE(menu->GetWayMarks().empty());
    EXPECT_TRUE(menu->GetPlayButton()->IsVisible());
    // Leaves the menu once and comes back, because the greeting only waits for the first start;
    // the later looks then show the level's bubble.
    menu->StartGame();
    g_gui->PopWindow(WND_GAME_FIELD);
    // Three levels and the one completed in the next call make level 5, with the turn running from
    // -108 to -144 degrees.
    FinishLevels(3);
    CompleteLevelAndOpen();
    Frames(4);
    Shot("main_menu_turning");
    EXPECT_TRUE(menu->IsPlanetTurning());
    EXPECT_TRUE(menu->GetPlayNextButton()->IsVisible());
    // Halfway the planet is at -126 degrees. Angles fall as levels rise, so level 5 is the lower
    // bound and level 4 the upper one.
    EXPECT_LT(PlanetAngle(5), menu->GetPlanet()->GetAngle());
    EXPECT_GT(PlanetAngle(4), menu->GetPlanet()->GetAngle());
    // Four more frames would end the turn; the rest is slack, since the planet stands still once
    // it has arrived.
    Frames(16);
    Shot("main_menu_level5");
    EXPECT_NEAR(PlanetAngle(5), menu->GetPlanet()->GetAngle(), 1e-5f);
    EXPECT_EQ(4u, menu->GetWayMarks().size());
    SetProgress(Progress::COMPLETED);
    Frames(1);
    Shot("main_menu_completed");
    // The planet stops at the last level.
    const int last = ThePlayer().GetNumLevels();
    EXPECT_NEAR(PlanetAngle(last), menu->GetPlanet()->GetAngle(), 1e-5f);
    EXPECT_EQ(static_cast<size_t>(last - 1), menu->GetWayMarks().size());
}
} // namespace
