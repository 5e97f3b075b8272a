// The statistics window at a fixed frame step: the reveal's phases and sounds,
// the idea meter's run by combo, Ok twice (and its keys), a pop-up closing
// above it, the keys checked when it is built, and what leaving writes to the
// profile: the next sublevel on the in-game screen, or the pending minigame.
#include "WidgetsWorld.h"
#include "tests/support/MainMenuStart.h"

#include <cmath>
#include <functional>
#include <string>

#include "framework/Config.h"
#include "framework/Fader.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Ideameter.h"
#include "gamelogic/TextDisplayer.h"
#include "screens/Button.h"
#include "screens/GameFieldWnd.h"
#include "screens/LevelStatsWnd.h"
#include "screens/QuilloryLoader.h"

namespace
{
// A power of two, so the window's timers count down without rounding.
constexpr float TICK = 1.0f / 64.0f;
constexpr float BETWEEN = 0.25f; // "TimeBetweenScores" of the tests: due at frame 17
// 0.25 s is 16 ticks, and the phase changes on the update after the timer has run down. Stepping
// 16 frames therefore shows nothing new, and the 17th brings the next value.
constexpr int DUE_FRAMES = 17;
constexpr float IDEAMETER_TIME = 1.0f;

class LevelStatsWndTest : public WidgetsWorld
{
protected:
    void SetUp() override
    {
        WidgetsWorld::SetUp();
        EngineTesting::SetFixedStep(TICK);
        // Only the screenshot looks at the frame.
        EngineTesting::SetDrawing(false);
        ConfigSection& section = g_gui->GetConfig().GetSection("LevelStatsWnd");
        section.SetFloat(BETWEEN, "TimeBetweenScores");
        section.SetFloat(IDEAMETER_TIME, "TimeForIdeameter");
    }

    static Player& ThePlayer() { return g_gameLogic->GetPlayer(); }

    // The window alone on the stack, after a sublevel of that time, score and combo.
    LevelStatsWnd* PushAlone(int time, int score, int combo)
    {
        g_app->LoadAnimations();
        g_gameLogic->LoadResources();
        // The player holds the results before the push, since the window takes the values it shows
        // from there.
        ThePlayer().SetSublevelStats(time, score, combo);
        // The window is handed to g_gui and the raw pointer is for looking at it. It stays good
        // after a pop: other tests pop this window and push the same object again.
        auto* wnd = new LevelStatsWnd();
        g_gui->AddWindow(WND_LEVEL_STATS, wnd);
        g_gui->PushWindow(WND_LEVEL_STATS, false, false);
        return wnd;
    }

    // Calls the click handler directly, so neither the mouse position nor a finished fade-in
    // matters. A test can press Ok before a single frame has run.
    static void Ok(LevelStatsWnd* wnd) { wnd->OnControlClicked(wnd->GetOkButton()); }
};

// Steps through the four reveals with one table. Each row checks that nothing shows after 16
// frames and that the text, its wording and the new phase are all there after the 17th.
TEST_F(LevelStatsWndTest, RevealsTimeScoresAndComboOneByOneWithTheirClicks)
{
    // With 8 for innovative, a combo of 4 ends the meter half full after half its time, so the
    // middle of the run can be checked at a fill of 0.25.
    Tune().ComboForInnovative = 8;
    const int combo = 4;
    LevelStatsWnd* wnd = PushAlone(75, 1234, combo);
    // Read from the player, not written as a number, because the total is not set by this test.
    const int globalScore = ThePlayer().GetGlobalScore();
    const struct
    {
        int phase;
        // A getter rather than a pointer: the text object does not exist until its phase comes, so
        // it has to be asked for again on either side of the change.
        std::function<TextDisplayer*()> text;
        std::string shown;
    } REVEALS[] = {
        {LevelStatsWnd::PHASE_WAIT_SCORE, [wnd] { return wnd->GetTimeText(); }, "1:15"},
        {LevelStatsWnd::PHASE_WAIT_GLOBAL_SCORE, [wnd] { return wnd->GetScoreText(); }, "1234"},
        {LevelStatsWnd::PHASE_WAIT_COMBO, [wnd] { return wnd->GetGlobalScoreText(); }, std::to_string(globalScore)},
        {LevelStatsWnd::PHASE_IDEAMETER, [wnd] { return wnd->GetComboText(); }, "0"},
    };
    for (const auto& r : REVEALS)
    {
        // A different channel afterwards means the sound was started again. Asking whether it is
        // playing could be answered by the previous click still sounding.
        const HCHANNEL before = ChannelOf("statistics.ogg");
        Frames(DUE_FRAMES - 1);
        // Relies on the phase constants following one another by one.
        EXPECT_EQ(wnd->GetPhase(), r.phase - 1);
        EXPECT_EQ(r.text(), nullptr);
        Frames(1);
        EXPECT_EQ(wnd->GetPhase(), r.phase);
        ASSERT_NE(r.text(), nullptr);
        EXPECT_EQ(r.text()->GetText(), r.shown);
        EXPECT_EQ(r.text()->GetZ(), 3.0f);
        // The last reveal starts the meter, which has a sound of its own, checked after the loop.
        if (r.phase != LevelStatsWnd::PHASE_IDEAMETER)
        {
            EXPECT_NE(ChannelOf("statistics.ogg"), before) << r.shown;
        }
    }
    EXPECT_TRUE(IsPlaying("ideametr.ogg"));
    EXPECT_EQ(wnd->GetIdeaQualityPicture(), nullptr);
    // Half the combo for innovative runs half the meter's time: 32 frames, over at the 33rd.
    Frames(16);
    EXPECT_EQ(wnd->GetComboText()->GetText(), "2");
    // The fill grows by 0.5 over 32 frames, about 0.016 a frame, so the tolerance allows for one
    // frame either way.
    EXPECT_NEAR(wnd->GetIdeameter()->GetValue(), 0.25f, 0.02f);
    Frames(17);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN);
    EXPECT_EQ(wnd->GetComboText()->GetText(), std::to_string(combo));
    EXPECT_FALSE(IsPlaying("ideametr.ogg"));
    ASSERT_NE(wnd->GetIdeaQualityPicture(), nullptr);
    // 100 frames are over 1.5 s, longer than either timer of the window, so a phase that moved on
    // by itself would be caught.
    Frames(100);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN) << "waits for Ok";
}

TEST_F(LevelStatsWndTest, TheIdeaMeterRunsByTheComboAndEndsOnTheSublevelsQuality)
{
    const int innovative = g_gameLogic->GetConfig().ComboForInnovative;
    const struct
    {
        int combo;
        int runFrames; // frames of the run before it is over
        float fill;
    } CASES[] = {
        {0, 6, 0.0f},               // at least 0.1 s
        {innovative, 64, 1.0f},     // the whole time, the meter full
        {innovative * 3, 64, 1.0f}, // never longer
    };
    LevelStatsWnd* wnd = PushAlone(10, 10, 0);
    for (const auto& c : CASES)
    {
        g_gui->PopWindow(WND_LEVEL_STATS);
        // A sublevel's statistics are stored once: each case is a new game's first one.
        ThePlayer().Reset();
        ThePlayer().SetSublevelStats(10, 10, c.combo);
        g_gui->PushWindow(WND_LEVEL_STATS, false, false);
        Frames(4 * DUE_FRAMES);
        ASSERT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_IDEAMETER) << c.combo;
        Frames(c.runFrames);
        EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_IDEAMETER) << c.combo;
        Frames(1);
        EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN) << c.combo;
        EXPECT_EQ(wnd->GetComboText()->GetText(), std::to_string(c.combo));
        EXPECT_FLOAT_EQ(wnd->GetIdeameter()->GetValue(), c.fill);
        const std::string& picture =
            g_gameLogic->GetConfig().GetIdeaQualityImagePath(ThePlayer().GetLastSublevelIdeaQuality());
        EXPECT_EQ(TextureOf(wnd->GetIdeaQualityPicture()), Texture(picture)) << c.combo;
    }
}

TEST_F(LevelStatsWndTest, TheQualityPicturesTopLeftCornerIsItsKey)
{
    LevelStatsWnd* wnd = PushAlone(10, 10, 0);
    // One Ok jumps to the end of the reveal, so the picture exists without running frames.
    Ok(wnd);
    const StaticSpriteObj* picture = wnd->GetIdeaQualityPicture();
    ASSERT_NE(picture, nullptr);
    const Vector2 key = g_gui->GetConfig().GetVector2("IdeaQualityPos", "LevelStatsWnd");
    // GetPos() is the centre of the sprite. A picture of 100 by 60 whose key says 200, 300 has to
    // stand at 250, 330.
    EXPECT_EQ(picture->GetPos() - picture->GetSize() * 0.5f, key);
}

TEST_F(LevelStatsWndTest, TheFirstOkShowsEverythingAtOnceAndKeepsWhatWasShown)
{
    // 3725 s is 1 h 2 min 5 s. From an hour on the text gains an hours part and pads the minutes,
    // unlike the 1:15 of 75 s.
    LevelStatsWnd* wnd = PushAlone(3725, 500, g_gameLogic->GetConfig().ComboForInnovative);
    Frames(DUE_FRAMES);
    TextDisplayer* time = wnd->GetTimeText();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetText(), "1:02:05");
    const HCHANNEL before = ChannelOf("statistics.ogg");
    Ok(wnd);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN);
    // The same object, not an equal text: Ok adds what is still missing and leaves what is out.
    EXPECT_EQ(wnd->GetTimeText(), time);
    EXPECT_NE(wnd->GetScoreText(), nullptr);
    EXPECT_NE(wnd->GetGlobalScoreText(), nullptr);
    EXPECT_EQ(wnd->GetComboText()->GetText(), std::to_string(g_gameLogic->GetConfig().ComboForInnovative));
    EXPECT_FLOAT_EQ(wnd->GetIdeameter()->GetValue(), 1.0f);
    EXPECT_NE(wnd->GetIdeaQualityPicture(), nullptr);
    EXPECT_NE(ChannelOf("statistics.ogg"), before);
    EXPECT_FALSE(g_gui->IsFading()) << "the first Ok does not leave";
    // Five waits' worth of frames, so a reveal timer left running after Ok would show itself.
    Frames(DUE_FRAMES * 5);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN);
    Ok(wnd);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_LEAVING);
    EXPECT_TRUE(g_gui->IsFading());
    // A third Ok during the fade must not start the leaving again.
    Ok(wnd);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_LEAVING);
}

TEST_F(LevelStatsWndTest, EnterSpaceAndEscapeActAsOk)
{
    LevelStatsWnd* wnd = PushAlone(10, 10, 3);
    // Keys count once the window has faded in.
    ASSERT_TRUE(FramesUntil([wnd] { return wnd->IsShown(); }, 200));
    // The reveal must still be under way, or a key could not be seen to finish it.
    ASSERT_LT(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN);
    const int KEYS[] = {HGEK_ENTER, HGEK_SPACE, HGEK_ESCAPE};
    for (int key : KEYS)
    {
        g_gui->PopWindow(WND_LEVEL_STATS);
        // Pushed with true as its last argument, the window takes a key after one frame, with no
        // fade-in to wait for. The pop and push also restart the reveal for the next key.
        g_gui->PushWindow(WND_LEVEL_STATS, false, true);
        Frames(1);
        EngineTesting::Key(key, true);
        Frames(1);
        EngineTesting::Key(key, false);
        Frames(1);
        // All shown and not yet leaving: a press held for a frame and then released counts as one
        // Ok.
        EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_ALL_SHOWN) << key;
        EXPECT_NE(wnd->GetIdeaQualityPicture(), nullptr) << key;
    }
}

TEST_F(LevelStatsWndTest, APopupClosingAboveLetsTheRevealCarryOn)
{
    LevelStatsWnd* wnd = PushAlone(10, 10, 3);
    AddHost();
    // 34 frames: the time and the score are out and the global score is next.
    Frames(2 * DUE_FRAMES);
    ASSERT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_WAIT_GLOBAL_SCORE);
    TextDisplayer* score = wnd->GetScoreText();
    g_gui->PushWindow(HOST_ID, true, false);
    g_gui->PopWindow(HOST_ID);
    // Coming back from under another window must not count as a fresh push, which would restart
    // the reveal. Phase and text object both have to be the old ones.
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_WAIT_GLOBAL_SCORE);
    EXPECT_EQ(wnd->GetScoreText(), score);
    // Leaving, a trophy pop-up comes: once it closes the fader is black, and a restarted
    // reveal would sit unseen behind it.
    Ok(wnd);
    Ok(wnd);
    g_gui->PushWindow(HOST_ID, true, false);
    ASSERT_TRUE(FramesUntil([] { return !g_gui->IsFading(); }, 200));
    g_gui->PopWindow(HOST_ID);
    EXPECT_EQ(wnd->GetPhase(), LevelStatsWnd::PHASE_LEAVING);
}

TEST_F(LevelStatsWndTest, EveryKeyItReadsIsCheckedWhenItIsBuilt)
{
    g_app->LoadAnimations();
    g_gameLogic->LoadResources();
    const char* KEYS[] = {"TimeBetweenScores", "TimeForIdeameter", "Image",         "BtnOkPos",
                          "IdeameterImg",      "IdeameterPos",     "LevelTimePos",  "LevelScorePos",
                          "GlobalScorePos",    "LevelComboPos",    "IdeaQualityPos"};
    for (const char* key : KEYS)
    {
        DropGuiKey("LevelStatsWnd", key);
        EXPECT_NE(ThrownMessage([] { delete new LevelStatsWnd(); }).find(key), std::string::npos) << key;
    }
    ReloadGui();
    EXPECT_EQ(ThrownMessage([] { delete new LevelStatsWnd(); }), "");
}

// The whole game loaded, the in-game screen playing, the window pushed over it.
class LevelStatsLeaveTest : public LevelStatsWndTest
{
protected:
    void SetUp() override
    {
        // The base writes the short timings before the loader builds the windows that read them.
        LevelStatsWndTest::SetUp();
        m_loader.Load();
        StartGameFromMenu();
        screen = static_cast<GameFieldWnd*>(g_gui->GetWindow(WND_GAME_FIELD));
        wnd = static_cast<LevelStatsWnd*>(g_gui->GetWindow(WND_LEVEL_STATS));
    }

    // The sublevel's results stored and the window pushed as the screen pushes it.
    void FinishSublevel(int sublevel)
    {
        // Moves forward to the wanted sublevel and does nothing if the player is there or past it.
        // The sublevel has to exist in the level, or the loop has no end.
        while (ThePlayer().GetLevelNumSublevel() < sublevel)
            ThePlayer().NextSublevel();
        ThePlayer().SetSublevelStats(42, 700, 2);
        // Up to 20 s of frames, until the captions before play are gone and the game screen is on
        // top, as it is when a sublevel ends.
        ASSERT_TRUE(FramesUntil(
            [this] {
                return screen->GetLevelState() == GameFieldWnd::STATE_PLAYING &&
                       g_gui->GetTopWindowId() == WND_GAME_FIELD;
            },
            20 * 64));
        g_gui->PushWindow(WND_LEVEL_STATS, false, false);
    }

    // Ok twice and the frames of the fade.
    void Leave()
    {
        // If an Ok came earlier, the first of these already leaves and the second is ignored, so
        // the helper works from either state.
        Ok(wnd);
        Ok(wnd);
        ASSERT_TRUE(FramesUntil([this] { return g_gui->GetTopWindow() != wnd; }, 200));
    }

    Config SavedProfile() const
    {
        Config profile(true);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The file is
        // read afresh, so the checks see what was written and not the player in memory.
        EXPECT_TRUE(profile.Load(ProfileDir() + "profile"));
        return profile;
    }

    GameFieldWnd* screen = nullptr;
    LevelStatsWnd* wnd = nullptr;

private:
    QuilloryLoader m_loader;
};

TEST_F(LevelStatsLeaveTest, LeavingStartsTheNextSublevelAndSavesIt)
{
    FinishSublevel(1);
    // Everything is shown first, so the picture does not depend on how far the reveal got during
    // the fade-in.
    Ok(wnd);
    ASSERT_TRUE(FramesUntil([this] { return wnd->IsShown(); }, 200));
    Shot("level_stats");
    Leave();
    EXPECT_EQ(g_gui->GetTopWindowId(), WND_GAME_FIELD);
    EXPECT_EQ(ThePlayer().GetLevelNumSublevel(), 2);
    EXPECT_EQ(screen->GetLevelState(), GameFieldWnd::STATE_START);
    EXPECT_EQ(wnd->GetTimeText(), nullptr) << "the shown values go with the window";
    const Config profile = SavedProfile();
    EXPECT_EQ(profile.GetInt("LevelNumSublevel"), 2);
    EXPECT_FALSE(profile.GetBool("LevelMustPlayMinigame"));
    EXPECT_EQ(profile.GetInt("MaxSublevelScore"), 700);
    // The next sublevel's caption follows once the screen is back from black.
    EXPECT_TRUE(FramesUntil([] { return g_gui->GetTopWindowId() == WND_LEVEL_BEGIN; }, 200));
}

TEST_F(LevelStatsLeaveTest, AfterTheLastSublevelTheMinigameIsDueAndOpens)
{
    FinishSublevel(ThePlayer().GetCurLevelProps().NumSublevels);
    // Read before leaving: the level must stay the same in the profile while its minigame is still
    // to be played.
    const int level = ThePlayer().GetGlobalNumLevel();
    Leave();
    EXPECT_EQ(g_gui->GetTopWindowId(), WND_MINIGAME);
    EXPECT_TRUE(ThePlayer().GetLevelMustPlayMinigame());
    const Config profile = SavedProfile();
    EXPECT_TRUE(profile.GetBool("LevelMustPlayMinigame"));
    EXPECT_EQ(profile.GetInt("GlobalNumLevel"), level);
    // Out of the black again.
    EXPECT_TRUE(FramesUntil([] { return !g_gui->IsFading() && !g_gui->IsFadedOut(); }, 200));
}
} // namespace
