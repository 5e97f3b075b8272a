// The question dialogs, the game menu, the credits and the options at a fixed
// frame step, driven by injected mouse clicks and keys (Enter and Space fire
// the default button, Escape the cancel one): each answer and where it leads,
// the game menu freezing the screen below and its way to the main menu, the
// options' order of effects and what reaches "settings" on disk, the keys
// checked when each window is built, and how each one looks.
#include "WidgetsWorld.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "framework/ScreenOptions.h"
#include "gamelogic/GameLogic.h"
#include "screens/CheckBox.h"
#include "screens/ContinueLastGameWnd.h"
#include "screens/CreditsWnd.h"
#include "screens/GameMenuWnd.h"
#include "screens/HighScoresWnd.h"
#include "screens/IdeaInfoWnd.h"
#include "screens/OptionsWnd.h"
#include "screens/ReallyQuitWnd.h"
#include "screens/StartNewGameWnd.h"
#include "screens/TrophyWnd.h"

namespace
{
// Frames a dialog takes to fade in or out at the fixed step (0.25 s at 0.125 s a frame).
constexpr int FADE_FRAMES = 3;
// The stub below is registered under the real main menu's id, so the game menu's way to the main
// menu ends on a window the test can question.
constexpr int MAIN_MENU_STUB = WND_MAIN_MENU;

// Gives the file's whole text. A file that can't be opened gives an empty string and no exception,
// so a missing "settings" shows up as a failed comparison with the text wanted.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    // Copying the stream buffer keeps the line ends, the closing blank line too, which the exact
    // comparisons with "settings" rely on.
    text << in.rdbuf();
    return text.str();
}

// A screen standing in for the in-game screen or the main menu: it counts its updates and
// remembers the window shown closing above it.
class ScreenStub : public Wnd
{
public:
    ScreenStub() : Wnd(nullptr, false) {}
    void Update(float dt) override
    {
        // Tests take this count before and after some frames: an equal count means the screen was
        // frozen, a higher one that it runs.
        ++updates;
        Wnd::Update(dt);
    }
    void Show(Wnd* from) override
    {
        Wnd::Show(from);
        shownFrom = from;
        ++shows;
    }
    void ResetState() override
    {
        Wnd::ResetState();
        // The count runs from the stub's creation, so a test that expects 1 also shows that the
        // first push made no reset.
        ++resets;
    }
    int updates = 0;
    int shows = 0;
    int resets = 0;
    Wnd* shownFrom = nullptr;
};

// A window that notes, when told the options changed, what the disk and the engine hold then.
class OptionsSpy : public Wnd
{
public:
    OptionsSpy(std::string settingsPath) : Wnd(nullptr, false), m_path(std::move(settingsPath)) {}
    void OnOptionsChanged() override
    {
        // Read inside the callback, because afterwards the order could no longer be told: had the
        // save come later, the old text would be caught here.
        fileThen = ReadWhole(m_path);
        windowedThen = g_app->GetHge()->System_GetState(HGE_WINDOWED);
    }
    std::string fileThen;
    bool windowedThen = false;

private:
    std::string m_path;
};

// The real dialogs over a stub screen, all registered in one gui. The windows are handed to g_gui
// at creation; the pointers kept here are for asking them questions, and the fixture does not
// delete through them.
class DialogsTest : public WidgetsWorld
{
protected:
    // The spy is added under this id but not pushed by any test, so it hears of changed options
    // without being on the stack or covering a window.
    static constexpr int SPY_ID = 91;

    void SetUp() override
    {
        // The base comes first, as the lines after it already use g_app, g_gameLogic and g_gui.
        WidgetsWorld::SetUp();
        // These tests ask the windows for their state and read no pixels; the looks test further
        // down leaves the drawing on.
        EngineTesting::SetDrawing(false);
        // Animations and the logic's resources are loaded before the first window is built, an
        // order the other two fixtures' tests keep as well.
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
        g_gui->AddWindow(WND_OPTIONS, m_options = new OptionsWnd());
        g_gui->AddWindow(WND_CREDITS, m_credits = new CreditsWnd());
        g_gui->AddWindow(WND_REALLY_QUIT, m_quit = new ReallyQuitWnd());
        g_gui->AddWindow(WND_START_NEW_GAME, m_newGame = new StartNewGameWnd());
        g_gui->AddWindow(WND_CONTINUE_LAST_GAME, m_continue = new ContinueLastGameWnd());
        g_gui->AddWindow(WND_GAME_MENU, m_gameMenu = new GameMenuWnd());
        g_gui->AddWindow(MAIN_MENU_STUB, m_mainMenu = new ScreenStub());
        g_gui->AddWindow(HOST_ID, m_screen = new ScreenStub());
        g_gui->AddWindow(SPY_ID, m_spy = new OptionsSpy(SettingsPath()));
        // Pushed last, once all windows are registered, so that each dialog opens over this screen
        // and a closed one gives the top back to it.
        g_gui->PushWindow(HOST_ID, false, true);
    }

    std::string SettingsPath() const { return ProfileDir() + "settings"; }
    std::string SettingsOnDisk() const { return ReadWhole(SettingsPath()); }

    // Pushes the window and lets it fade in.
    static void Open(int id, bool modal = false)
    {
        // The fade needs 0.25 / 0.125 = 2 frames, so FADE_FRAMES leaves one more before the window
        // must count as shown.
        g_gui->PushWindow(id, modal, false);
        Frames(FADE_FRAMES);
        // A failure here returns from this helper alone: it is recorded, and the calling test goes
        // on.
        ASSERT_TRUE(g_gui->GetTopWindow()->IsShown());
    }
    static void Click(const Obj* control) { ClickAt(control->GetPos().x, control->GetPos().y); }
    static void PressKey(int key)
    {
        // Press and release get a frame each, so the gui meets both, and the next press of the
        // same key is a new one. A key answer thus costs two frames, which matters to a test that
        // counts them.
        EngineTesting::Key(key, true);
        Frames(1);
        EngineTesting::Key(key, false);
        Frames(1);
    }
    // The dimmed screen, the first thing a dialog draws.
    static Obj* Backdrop(Wnd* wnd) { return *wnd->GetObjContainer().begin(); }

    // Traces print the answer as a number, counted from 0 in this order: "answer 4" is KEY_ESCAPE.
    enum Answer
    {
        CLICK_YES,
        CLICK_NO,
        KEY_ENTER,
        KEY_SPACE,
        KEY_ESCAPE,
    };
    // Answers through the mouse or the keyboard, not by calling the dialog, so the way from the
    // input to the button is tested too.
    static void Give(QuestionWnd* question, Answer answer)
    {
        switch (answer)
        {
        case CLICK_YES:
            Click(question->GetYesButton());
            break;
        case CLICK_NO:
            Click(question->GetNoButton());
            break;
        case KEY_ENTER:
            PressKey(HGEK_ENTER);
            break;
        case KEY_SPACE:
            PressKey(HGEK_SPACE);
            break;
        case KEY_ESCAPE:
            PressKey(HGEK_ESCAPE);
            break;
        }
    }

    // Static, so that lambdas without a capture, such as the set-ups for continuing a game, can
    // call it.
    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }

    OptionsWnd* m_options = nullptr;
    CreditsWnd* m_credits = nullptr;
    ReallyQuitWnd* m_quit = nullptr;
    StartNewGameWnd* m_newGame = nullptr;
    ContinueLastGameWnd* m_continue = nullptr;
    GameMenuWnd* m_gameMenu = nullptr;
    ScreenStub* m_mainMenu = nullptr;
    ScreenStub* m_screen = nullptr;
    OptionsSpy* m_spy = nullptr;
};

// All cases share one gui, so each has to end with its dialog closed and the stub screen on top
// before the next one opens.
TEST_F(DialogsTest, TheMainMenusQuestionsAnswerAndFadeOutTheirOwnWay)
{
    const struct
    {
        int id;
        Answer answer;
        bool yes;
        bool backdropStays; // the next dialog or the story takes over the dimmed screen
    } CASES[] = {
        {WND_START_NEW_GAME, CLICK_YES, true, true},
        {WND_START_NEW_GAME, KEY_SPACE, true, true},
        {WND_START_NEW_GAME, CLICK_NO, false, false},
        {WND_START_NEW_GAME, KEY_ESCAPE, false, false},
        {WND_CONTINUE_LAST_GAME, CLICK_NO, false, true},
        {WND_CONTINUE_LAST_GAME, KEY_ESCAPE, false, true},
        // Without a pending minigame or a story seen, Yes leads to the story.
        {WND_CONTINUE_LAST_GAME, KEY_ENTER, true, true},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.id << " answer " << c.answer);
        // The cast is unchecked: an id added to the table must belong to a QuestionWnd.
        auto* question = static_cast<QuestionWnd*>(g_gui->GetWindow(c.id));
        Open(c.id);
        Give(question, c.answer);
        // One frame gets the fade under way and no further: the checks below need the dialog half
        // gone, and FADE_FRAMES later it has left the stack.
        Frames(1);
        ASSERT_EQ(question->GetState(), Wnd::DEMATERIALIZING);
        EXPECT_LT(question->GetAlpha(), 1.0f);
        // Compared both ways: for No to a new game the backdrop must have left 1.0 along with the
        // dialog, for Yes it must still be exactly 1.0.
        EXPECT_EQ(Backdrop(question)->GetAlpha() == 1.0f, c.backdropStays);
        Frames(FADE_FRAMES);
        ASSERT_EQ(g_gui->GetTopWindow(), m_screen);
        EXPECT_EQ(m_screen->shownFrom, question) << "the main menu reads the answer";
        // Asked after the dialog has closed, so the answer has to outlive the closing.
        EXPECT_EQ(question->GetAnswer(), c.yes);
        // The dialog faded by its own alpha; the fade of the whole screen, which the next test
        // expects, must not have been started.
        EXPECT_FALSE(g_gui->IsFading());
    }
    EXPECT_FALSE(g_gui->IsQuitRequested());
}

// Two ways to have no story to show: a minigame is pending at the level's last sublevel, or the
// current level's story has been shown already.
TEST_F(DialogsTest, ContinuingWithNoStoryToShowGoesStraightIntoPlayBehindAFade)
{
    const std::function<void()> SETUPS[] = {
        [] {
            while (!ThePlayer().IsLastSublevel())
                ThePlayer().NextSublevel();
            ThePlayer().SetMustPlayMinigame();
        },
        [] { ThePlayer().SetStoryShown(ThePlayer().GetGlobalNumLevel()); },
    };
    for (const auto& setup : SETUPS)
    {
        // Without the reset the minigame left pending by the first set-up would still be there in
        // the second pass, and the shown story would not be tested by itself.
        ThePlayer().Reset();
        setup();
        Open(WND_CONTINUE_LAST_GAME);
        Click(m_continue->GetYesButton());
        // Here Yes takes another state than the dialog's own fade-out, since the whole screen goes
        // black in its place.
        EXPECT_EQ(m_continue->GetState(), ContinueLastGameWnd::STATE_LEAVING);
        EXPECT_TRUE(g_gui->IsFading());
        EXPECT_TRUE(m_continue->IsShown()) << "it stays until the screen is black";
        // The limit of 20 frames is 2.5 s of game time at 0.125 s a frame, so a fade that hangs
        // fails the test and doesn't stall it.
        ASSERT_TRUE(FramesUntil([] { return !g_gui->IsFading(); }, 20));
        Frames(1);
        ASSERT_EQ(g_gui->GetTopWindow(), m_screen);
        EXPECT_EQ(m_screen->shownFrom, m_continue);
        EXPECT_TRUE(m_continue->GetAnswer());
        EXPECT_TRUE(g_gui->IsFadedOut()) << "the game starts from the black screen";
        // Brings the picture back for the next pass, with 8 frames or one second to do so. If it
        // stayed black, IsFadedOut() would hold there before the dialog had done anything.
        g_gui->FadeIn();
        Frames(8);
    }
}

TEST_F(DialogsTest, QuitAsksFirstAndYesEndsTheLoopWithTheProfileSaved)
{
    for (Answer no : {KEY_ESCAPE, CLICK_NO})
    {
        Open(WND_REALLY_QUIT);
        Give(m_quit, no);
        // The frames of the fade and one more, by which the dialog must have left the stack.
        Frames(FADE_FRAMES + 1);
        EXPECT_EQ(g_gui->GetTopWindow(), m_screen);
        EXPECT_FALSE(g_gui->IsQuitRequested());
    }
    Open(WND_REALLY_QUIT);
    // The key is sent by hand because PressKey would run a second frame, and that is the one whose
    // refusal is checked below.
    EngineTesting::Key(HGEK_ENTER, true);
    Frames(1);
    EXPECT_TRUE(g_gui->IsQuitRequested());
    EXPECT_FALSE(EngineTesting::RunFrames(1)) << "the next frame ends the loop";
    // The entry's normal shut-down: the windows, then the game logic, which saves both files.
    std::filesystem::remove(ProfileDir() + "profile");
    // The profile was deleted just before, so finding it afterwards proves that the shut-down
    // wrote it. The window pointers must not be used from here on.
    Quit();
    EXPECT_TRUE(std::filesystem::exists(ProfileDir() + "profile"));
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
}

TEST_F(DialogsTest, TheGameMenuFreezesTheScreenAndBackReturnsToIt)
{
    // 0 stands for a click on the Back button, the others are keys. The casts give the list one
    // type.
    for (int back : {0, int(HGEK_ESCAPE), int(HGEK_ENTER)})
    {
        SCOPED_TRACE(back);
        Open(WND_GAME_MENU, true);
        // Taken once the menu is open, since the screen may still have been updated on the way
        // there.
        const int updates = m_screen->updates;
        Frames(5);
        EXPECT_EQ(m_screen->updates, updates) << "frozen under the menu";
        if (back)
            PressKey(back);
        else
            Click(m_gameMenu->GetBackButton());
        Frames(FADE_FRAMES + 1);
        ASSERT_EQ(g_gui->GetTopWindow(), m_screen);
        EXPECT_EQ(m_screen->shownFrom, m_gameMenu);
        // Being on top again is not enough: the screen must also have started to update.
        EXPECT_GT(m_screen->updates, updates);
    }
}

// Two windows lie over the screen here, and it has to stay frozen through the whole trip to the
// options and back.
TEST_F(DialogsTest, TheGameMenusOptionsOpenOverItAndCloseBackToIt)
{
    Open(WND_GAME_MENU, true);
    const int updates = m_screen->updates;
    Click(m_gameMenu->GetOptionsButton());
    // The options are on top as soon as the click is handled; the frames after this let them fade
    // in before Ok is clicked.
    EXPECT_EQ(g_gui->GetTopWindow(), m_options);
    Frames(FADE_FRAMES);
    Click(m_options->GetOkButton());
    Frames(FADE_FRAMES + 1);
    ASSERT_EQ(g_gui->GetTopWindow(), m_gameMenu);
    EXPECT_TRUE(m_gameMenu->IsShown()) << "back at once, no second fade-in";
    EXPECT_EQ(m_gameMenu->GetState(), GameMenuWnd::STATE_OPEN);
    EXPECT_EQ(m_screen->updates, updates) << "the game stayed frozen";
}

TEST_F(DialogsTest, MainMenuFadesOutThenReplacesTheMenuAndTheScreenBelow)
{
    Open(WND_GAME_MENU, true);
    Click(m_gameMenu->GetMainMenuButton());
    EXPECT_EQ(m_gameMenu->GetState(), GameMenuWnd::STATE_TO_MAIN_MENU);
    EXPECT_TRUE(g_gui->IsFading());
    // Clicks while the screen goes black change nothing.
    m_gameMenu->OnControlClicked(m_gameMenu->GetBackButton());
    // The Back click above went straight to the window, past mouse and gui, so it is the window's
    // own state that has to refuse it.
    EXPECT_TRUE(m_gameMenu->IsShown());
    EXPECT_EQ(m_gameMenu->GetState(), GameMenuWnd::STATE_TO_MAIN_MENU);
    ASSERT_TRUE(FramesUntil([this] { return g_gui->GetTopWindow() == m_mainMenu; }, 20));
    EXPECT_FALSE(g_gui->IsFading());
    // The fade is over but the screen is still black: bringing the picture back is left to whoever
    // comes on top.
    EXPECT_TRUE(g_gui->IsFadedOut());
    EXPECT_EQ(m_screen->resets, 1) << "the screen below left the stack";
    EXPECT_EQ(m_mainMenu->shownFrom, nullptr) << "a fresh push";
    // Two more frames show that the main menu keeps its place and the closed game menu doesn't
    // come back.
    Frames(2);
    EXPECT_EQ(g_gui->GetTopWindow(), m_mainMenu);
}

TEST_F(DialogsTest, EveryOptionsClickSavesNotifiesThenApplies)
{
    Open(WND_OPTIONS);
    // The loop counts on starting in a window: its first click must switch full screen on, its
    // second off.
    ASSERT_FALSE(m_options->GetFullScreenBox()->IsChecked());
    for (bool full : {true, false})
    {
        SCOPED_TRACE(full);
        Click(m_options->GetFullScreenBox());
        // On disk before the windows hear of it, and the mode switches only after.
        EXPECT_NE(m_spy->fileThen.find(std::string("FullScreen = ") + (full ? "1" : "0")), std::string::npos);
        // The spy saw the mode from before the switch. On the click into full screen it notes
        // windowed = true, equal to full, while the engine asked now says false; on the way back
        // both are the other way round.
        EXPECT_EQ(m_spy->windowedThen, full);
        EXPECT_EQ(m_hge->System_GetState(HGE_WINDOWED), !full);
        EXPECT_EQ(g_app->GetScreenOptions()->IsFullScreen(), full);
        EXPECT_EQ(m_options->GetFullScreenBox()->IsChecked(), full);
    }
    Click(m_options->GetMusicBox());
    EXPECT_FALSE(g_gameLogic->GetSettings().IsMusicOn());
    // The whole text is compared: full screen is 0 from the loop's second pass, music 0 from the
    // last click, and the sound keeps its 1.
    EXPECT_EQ(SettingsOnDisk(), "FullScreen = 0\nMusicOn = 0\nSoundOn = 1\n\n");
}

// The desktop's own full-screen key switches the engine: the options follow it, on disk and in
// their box, whether they are open or not; a mode set apart from the engine is no such switch.
TEST_F(DialogsTest, TheDesktopsFullScreenSwitchReachesTheOptions)
{
    Frames(1);
    // What the engine does when the window manager switches the window.
    m_hge->System_SetState(HGE_WINDOWED, false);
    // No window is told of the switch by the test; a single frame has to be enough for the game to
    // notice it and save it.
    Frames(1);
    EXPECT_TRUE(g_app->GetScreenOptions()->IsFullScreen());
    EXPECT_EQ(SettingsOnDisk(), "FullScreen = 1\nMusicOn = 1\nSoundOn = 1\n\n");
    Open(WND_OPTIONS);
    EXPECT_TRUE(m_options->GetFullScreenBox()->IsChecked());

    // The same switch back, this time with the options open, so their box has to change without
    // being shown anew.
    m_hge->System_SetState(HGE_WINDOWED, true);
    Frames(1);
    EXPECT_FALSE(g_app->GetScreenOptions()->IsFullScreen());
    EXPECT_FALSE(m_options->GetFullScreenBox()->IsChecked()) << "the open options show it at once";
    EXPECT_EQ(SettingsOnDisk(), "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");

    // Only the option is set, the engine stays in its window. Two frames later the option must
    // still be true: the difference alone must not be taken for a switch by the desktop.
    g_app->GetScreenOptions()->SetFullScreen(true);
    Frames(2);
    EXPECT_TRUE(g_app->GetScreenOptions()->IsFullScreen());
}

// A new play gives another channel, so an unchanged one means that nothing was played. The two
// clicks show that the setting takes effect before the sound: switching off is silent, switching
// on is heard.
TEST_F(DialogsTest, TheCheckSoundIsHeardOnlyWithTheSoundOn)
{
    Open(WND_OPTIONS);
    const HCHANNEL before = ChannelOf("check.ogg");
    Click(m_options->GetSoundBox());
    EXPECT_FALSE(g_gameLogic->GetSettings().IsSoundOn());
    EXPECT_EQ(ChannelOf("check.ogg"), before) << "switched off before the click sounded";
    Click(m_options->GetSoundBox());
    EXPECT_TRUE(g_gameLogic->GetSettings().IsSoundOn());
    EXPECT_NE(ChannelOf("check.ogg"), before);
    EXPECT_TRUE(IsPlaying("check.ogg"));
}

TEST_F(DialogsTest, OkAndItsKeysSaveTheUnchangedOptionsAndClose)
{
    for (int key : {0, int(HGEK_ENTER), int(HGEK_SPACE), int(HGEK_ESCAPE)})
    {
        SCOPED_TRACE(key);
        Open(WND_OPTIONS);
        // With the file gone, finding it again proves that closing saves even when no option was
        // changed.
        std::filesystem::remove(SettingsPath());
        if (key)
            PressKey(key);
        else
            Click(m_options->GetOkButton());
        // Read before the fade-out has run, so the save has to come with the key or click and not
        // with the window's end.
        EXPECT_EQ(SettingsOnDisk(), "FullScreen = 0\nMusicOn = 1\nSoundOn = 1\n\n");
        Frames(FADE_FRAMES + 1);
        EXPECT_EQ(g_gui->GetTopWindow(), m_screen);
    }
}

TEST_F(DialogsTest, TheBoxesShowTheSettingsAtEveryShowAndCreditsCloseBackToThem)
{
    // Changed behind the window's back after it was built in SetUp, so the boxes can be right only
    // if they are set again when it is shown.
    g_gameLogic->GetSettings().SetMusicOn(false);
    g_app->GetScreenOptions()->SetFullScreen(true);
    g_gameLogic->ApplySettings();
    Open(WND_OPTIONS);
    EXPECT_FALSE(m_options->GetMusicBox()->IsChecked());
    EXPECT_TRUE(m_options->GetSoundBox()->IsChecked());
    EXPECT_TRUE(m_options->GetFullScreenBox()->IsChecked());

    Click(m_options->GetCreditsButton());
    EXPECT_EQ(g_gui->GetTopWindow(), m_credits);
    Frames(FADE_FRAMES);
    // Changed elsewhere meanwhile: the options show it when they come back.
    g_gameLogic->GetSettings().SetSoundOn(false);
    PressKey(HGEK_ESCAPE);
    Frames(FADE_FRAMES + 1);
    ASSERT_EQ(g_gui->GetTopWindow(), m_options);
    EXPECT_TRUE(m_options->IsShown());
    // The options were not closed in between, merely covered, and still have to read the settings
    // again on coming back.
    EXPECT_FALSE(m_options->GetSoundBox()->IsChecked());
    Click(m_options->GetCreditsButton());
    Frames(FADE_FRAMES);
    Click(m_credits->GetOkButton());
    Frames(FADE_FRAMES + 1);
    EXPECT_EQ(g_gui->GetTopWindow(), m_options);
}

TEST_F(DialogsTest, AnOptionsChangeThatCannotBeSavedIsLoggedAndStillApplied)
{
    const TestLog log(Root() + "/test.log");
    std::filesystem::remove(SettingsPath());
    // A folder now holds the file's name, so no file can be written there. The folder inside keeps
    // it from being empty, and an empty one could be removed or replaced. The file itself had to
    // go first, or the folders could not be made.
    std::filesystem::create_directories(SettingsPath() + "/in-the-way");
    Open(WND_OPTIONS);
    Click(m_options->GetFullScreenBox());
    EXPECT_FALSE(m_hge->System_GetState(HGE_WINDOWED)) << "the change holds for this run";
    Click(m_options->GetMusicBox());
    EXPECT_FALSE(g_gameLogic->GetSettings().IsMusicOn());
    EXPECT_NE(log.Text().find("Couldn't write file '" + SettingsPath() + "'"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("The options hold for this run only"), std::string::npos) << log.Text();
    // remove() would fail on a folder with something in it, so the whole tree is taken away.
    std::filesystem::remove_all(SettingsPath());
}

// Every key of the dialogs and of the records frame is read when the window is built: a missing one is named then.
class DialogKeysTest : public WidgetsWorld
{
};

// Each case takes one key out of gui.cfg and builds the window that reads it. The constructor must
// throw, and the message must name file, section and key.
TEST_F(DialogKeysTest, AMissingKeyFailsTheWindowsConstructionNamingIt)
{
    g_app->LoadAnimations();
    g_gameLogic->LoadResources();
    const struct
    {
        const char* section;
        const char* key;
        // Builds the window on the stack, without the gui: it is the constructor that is tested,
        // and nothing is left registered.
        std::function<void()> build;
    } CASES[] = {
        {"ReallyQuitWnd", "Title", [] { ReallyQuitWnd w; }},
        {"StartNewGameWnd", "BtnNoPos", [] { StartNewGameWnd w; }},
        {"ContinueLastGameWnd", "TitlePos", [] { ContinueLastGameWnd w; }},
        {"ContinueLastGameWnd", "BtnYesPos", [] { ContinueLastGameWnd w; }},
        {"GameMenuWnd", "BtnBackPath", [] { GameMenuWnd w; }},
        {"GameMenuWnd", "BtnOptionsPos", [] { GameMenuWnd w; }},
        {"GameMenuWnd", "BtnMainMenuPath", [] { GameMenuWnd w; }},
        {"CreditsWnd", "CreditsTextImg", [] { CreditsWnd w; }},
        {"CreditsWnd", "BtnOkPos", [] { CreditsWnd w; }},
        {"OptionsWnd", "Image", [] { OptionsWnd w; }},
        {"OptionsWnd", "ChkFullScreenPos", [] { OptionsWnd w; }},
        {"OptionsWnd", "CheckBoxPath", [] { OptionsWnd w; }},
        {"OptionsWnd", "SndOptionCheck", [] { OptionsWnd w; }},
        {"HighScoresWnd", "Image", [] { HighScoresWnd w; }},
        {"TrophyWnd", "BtnOkPos", [] { TrophyWnd w; }},
        {"IdeaInfoWnd", "TitlePos", [] { IdeaInfoWnd w; }},
    };
    for (const auto& c : CASES)
    {
        DropGuiKey(c.section, c.key);
        const std::string message = ThrownMessage(c.build);
        const std::string where = std::string("gui.cfg [") + c.section + "]";
        EXPECT_NE(message.find(where + ": ConfigSection::_GetRawStr(): invalid param " + c.key), std::string::npos)
            << c.section << " " << c.key << ": " << message;
        // First and last place are the same when the text occurs once. A message with "gui.cfg
        // [OptionsWnd]" twice, from two layers both adding it, would fail here.
        EXPECT_EQ(message.find(where), message.rfind(where)) << "named twice: " << message;
    }
    ReloadGui();
}

// How each dialog looks over a screen, as a player sees it.
class DialogLooksTest : public WidgetsWorld
{
};

TEST_F(DialogLooksTest, EveryDialogDrawsItsPanelOverTheDimmedScreen)
{
    g_app->LoadAnimations();
    g_gameLogic->LoadResources();
    g_gui->AddWindow(HOST_ID, new Wnd(nullptr, false));
    // A full-screen picture under the dialogs gives the dimming something to darken.
    g_gui->GetWindow(HOST_ID)->AddObj(
        new StaticSpriteObj("gfx/menu/background.png", ZERO_VECTOR, Vector2(1024.0f, 768.0f)));
    g_gui->AddWindow(WND_OPTIONS, new OptionsWnd());
    g_gui->AddWindow(WND_CREDITS, new CreditsWnd());
    g_gui->AddWindow(WND_REALLY_QUIT, new ReallyQuitWnd());
    g_gui->AddWindow(WND_START_NEW_GAME, new StartNewGameWnd());
    g_gui->AddWindow(WND_CONTINUE_LAST_GAME, new ContinueLastGameWnd());
    g_gui->AddWindow(WND_GAME_MENU, new GameMenuWnd());
    g_gui->PushWindow(HOST_ID, false, true);
    const struct
    {
        int id;
        const char* name;
        int panelX; // a point of bare panel at the height of the screen's middle
    } CASES[] = {
        {WND_REALLY_QUIT, "dialog_quit", 280},
        {WND_START_NEW_GAME, "dialog_new_game", 280},
        {WND_CONTINUE_LAST_GAME, "dialog_continue", 280},
        {WND_GAME_MENU, "dialog_game_menu", 280},
        {WND_OPTIONS, "dialog_options", 160},
        {WND_CREDITS, "dialog_credits", 160},
    };
    // One frame is drawn before the pixel is read, so the corner is that of the bare screen, the
    // measure for every dialog after it.
    Frames(1);
    const DWORD backdropCorner = EngineTesting::ReadPixel(4, 4);
    for (const auto& c : CASES)
    {
        g_gui->PushWindow(c.id, false, false);
        // The pixels are read after the fade-in; during it the backdrop and the panel would still
        // be partly transparent.
        Frames(FADE_FRAMES + 1);
        SaveScreenshot(c.name);
        // The corner is darkened, the panel's middle is its own light cream.
        const DWORD corner = EngineTesting::ReadPixel(4, 4);
        // The lowest colour byte is enough to see the dimming, as the backdrop darkens the picture
        // as a whole.
        EXPECT_LT(corner & 0xFF, backdropCorner & 0xFF) << c.name;
        const DWORD panel = EngineTesting::ReadPixel(c.panelX, 384);
        // 0xA0 is 160 of 255: a panel pixel with 0xC0 in its lowest byte passes, a dimmed one with
        // 0x50 does not.
        EXPECT_GT(panel & 0xFF, 0xA0u) << c.name;
        // Taken off before the next dialog is pushed: with two backdrops on the stack the corner
        // would be dark from the earlier one, whatever the new dialog drew.
        g_gui->PopWindow(c.id);
    }
}
} // namespace
