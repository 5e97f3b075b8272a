// The window stack: fades, modal freezing, push and pop chaining, input rules,
// the fader, pop-up and logo timelines, and the start-up order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/FormattedException.h"
#include "framework/AppearDisappearWnd.h"
#include "framework/Application.h"
#include "framework/Fader.h"
#include "framework/GameGui.h"
#include "framework/ILoader.h"
#include "framework/LogoWnd.h"
#include "framework/Obj.h"
#include "framework/RenderTarget.h"
#include "framework/RootWnd.h"
#include "framework/ScreenOptions.h"
#include "framework/SpritesServer.h"
#include "framework/Wnd.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestGlobals.h"
#include "tests/support/ThrownMessage.h"

namespace
{
// Exact in binary, so timer arithmetic has no rounding surprises.
const float STEP = 0.125f;

// The design is 1024x768 and the window 64x48, which gives the factor of 16 that MoveTo divides
// by. In steps of 0.125 s the default fades take 4 steps in and 2 steps out.
const char* SYSCONFIG = "DefaultScreenSize = 1024 768\n"
                        "ScreenSize = 64 48\n"
                        "FullScreenByDefault = 0\n"
                        "MaxFps = 60\n"
                        "FadeTime = 0.5\n"
                        "WindowMaterializeTime = 0.5\n"
                        "WindowDematerializeTime = 0.25\n"
                        "TimeScale = 1\n";

// Each test picks its window's behaviour by section name. Plain sets nothing and gets the fade
// times of sysconfig.cfg, Quick has no fades, and HalfIn changes only the fade-in. The Popup
// sections after the first, and SlowIn, each hold one missing or out-of-range value that the
// constructor must refuse.
const char* GUICFG =
    "[RootWnd]\nShowLogo = 0\n"
    "[LogoWnd]\nAppearTime = 0.25\nDisappearTime = 0.25\nDisappearScale = 2\nLifeTime = 0.5\nPos = 512 384\n"
    "Image1 = a.png\nBgColor1 = FF102030\nImage2 = b.png\nBgColor2 = 80405060\nImage3 = c.png\n"
    "[Plain]\n"
    "[Quick]\nMaterializeTime = 0\nDematerializeTime = 0\n"
    "[HalfIn]\nMaterializeTime = 0.25\n"
    "[Popup]\nAppearTime = 0.5\nDisappearTime = 0.5\nDisappearScale = 2\nLifeTime = 1\nImage = a.png\nPos = 100 100\n"
    "[PopupNoLife]\nAppearTime = 0.5\nDisappearTime = 0.5\nDisappearScale = 2\nImage = a.png\nPos = 100 100\n"
    "[PopupForEver]\nAppearTime = 0.5\nDisappearTime = 0.5\nDisappearScale = 2\nLifeTime = 1e30\nImage = a.png\n"
    "[PopupBackwards]\nAppearTime = -1\nDisappearTime = 0.5\nDisappearScale = 2\nLifeTime = 1\nImage = a.png\n"
    "[PopupNoScale]\nAppearTime = 0.5\nDisappearTime = 0.5\nDisappearScale = nan\nLifeTime = 1\nImage = a.png\n"
    "[SlowIn]\nMaterializeTime = 1e9\n";

// The counts live outside the control, so a test can still read them after the window has deleted
// the control.
struct ControlLog
{
    int clicks = 0;
    int enters = 0;
    int leaves = 0;
};

class LoggingControl : public Control
{
public:
    LoggingControl(ControlLog* log, const Vector2& centre) : Control("button.png", centre, 0.0f), m_log(log) {}
    void OnClick() override { ++m_log->clicks; }
    void OnMouseEnter() override { ++m_log->enters; }
    void OnMouseLeave() override { ++m_log->leaves; }

private:
    ControlLog* m_log;
};

// A window that records what the stack tells it.
class TestWnd : public Wnd
{
public:
    explicit TestWnd(const char* section = "Plain", bool materialize = true) : Wnd(section, materialize) {}
    void Update(float dt) override
    {
        // Counted before the callback runs, so a callback that asks for updates == 1 acts in the
        // window's first update.
        ++updates;
        if (onUpdate)
            onUpdate();
        Wnd::Update(dt);
    }
    void Show(Wnd* from) override
    {
        // Holds the id of the window that gave way to this one, or 0 when there was none.
        shownFrom.push_back(from ? from->id : 0);
        Wnd::Show(from);
    }
    void OnCovered() override { ++covered; }
    // A click that hit no control arrives as a null pointer and is kept, so that tests can count
    // such clicks.
    void OnControlClicked(Obj* o) override { clicked.push_back(o); }

    int updates = 0;
    int covered = 0;
    std::vector<int> shownFrom;
    std::vector<Obj*> clicked;
    // Runs inside the manager's walk over the stack, before the window's own update, so a test can
    // change the stack in mid-walk.
    std::function<void()> onUpdate;
};

// Keeps both calls in one list, because their order matters: the loading screen has to show before
// loading starts.
class RecordingLoader : public ILoader
{
public:
    void ShowLoadingScreen() override { calls.push_back("show"); }
    void Load() override { calls.push_back("load"); }
    std::vector<std::string> calls;
};

// One frame as HGE calls it: the windows update first and are then drawn. Returning false keeps
// the engine's loop running; true would end it.
bool TestFrame()
{
    const float dt = g_app->GetHge()->Timer_GetDelta();
    g_gui->Update(dt);
    g_app->Render();
    return false;
}

// Every test gets its own engine, data folder, application and window manager. Time moves only
// through Frames, by STEP a frame unless the test sets another step, so states can be checked
// update by update.
class WindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.IsStarted());
        m_engine.WriteText("sysconfig.cfg", SYSCONFIG);
        m_engine.WriteText("gui.cfg", GUICFG);
        m_engine.WritePicture("a.png", 8, 8, 0xFFFF0000);
        m_engine.WritePicture("b.png", 8, 8, 0xFF00FF00);
        m_engine.WritePicture("c.png", 8, 8, 0xFF0000FF);
        m_engine.WritePicture("button.png", 100, 40, 0xFFFFFFFF);
        // The configuration and pictures are written before the server starts; the test that swaps
        // gui.cfg starts the server again for the same reason.
        m_engine.StartFileServer();
        m_globals.Make(g_app, m_engine.Hge());
        // Comes last of the two globals and needs gui.cfg in place, since the GameGui constructor
        // throws when it cannot load it.
        m_globals.Make(g_gui);
        m_engine.Hge()->System_SetState(HGE_FRAMEFUNC, TestFrame);
        EngineTesting::SetFixedStep(STEP);
    }

    void TearDown() override
    {
        // The globals go while the engine they use is still there. The fixed step is set by a
        // static call, outside m_engine, so it has to be put back for the next test.
        m_globals.Restore();
        EngineTesting::SetFixedStep(0.0f);
    }

    // Registers a window under a fresh id; the manager owns it.
    template <typename W, typename... Args> W* Add(int id, Args&&... args)
    {
        // The pointer returned stays usable after the window is popped, because popping takes it
        // off the stack but leaves it registered.
        W* wnd = new W(std::forward<Args>(args)...);
        g_gui->AddWindow(id, wnd);
        return wnd;
    }

    // Design coordinates to window pixels (the screen is a sixteenth of the design).
    static void MoveTo(float x, float y) { EngineTesting::MouseMoveTo(x / 16.0f, y / 16.0f); }
    static void Frames(int n) { EngineTesting::RunFrames(n); }

    // Declared before the globals, so it is destroyed after them.
    HeadlessEngine m_engine;
    TestGlobals m_globals; // the application and the window manager
};

// Pushed with false as its last argument, the window fades in. Alpha is the part of the time gone
// by: after one step 0.125 / 0.5 = 0.25. It is already 1 in the fourth update while the state is
// still MATERIALIZING, so a full alpha does not mean that the window is SHOWN.
TEST_F(WindowsTest, MaterializeEndsInTheUpdateAfterTheTimerPassesZero)
{
    TestWnd* wnd = Add<TestWnd>(50);
    g_gui->PushWindow(50, false, false);
    EXPECT_EQ(Wnd::MATERIALIZING, wnd->GetState());
    // 0.5 s at 0.125 s steps: the timer reaches exactly 0 after four updates and goes below it in the fifth.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i)
    {
        Frames(1);
        EXPECT_FLOAT_EQ(expected[i], wnd->GetAlpha()) << "update " << i + 1;
        EXPECT_EQ(i < 4 ? Wnd::MATERIALIZING : Wnd::SHOWN, wnd->GetState()) << "update " << i + 1;
    }
}

// With a fade time of 0, dividing the time left by the whole time would be 0 / 0. One update must
// be enough to reach SHOWN at exactly 1, and one more after Hide to leave the stack.
TEST_F(WindowsTest, ZeroFadeTimesNeverGiveNaN)
{
    TestWnd* wnd = Add<TestWnd>(50, "Quick");
    g_gui->PushWindow(50, false, false);
    Frames(1);
    EXPECT_EQ(Wnd::SHOWN, wnd->GetState());
    EXPECT_EQ(1.0f, wnd->GetAlpha());
    wnd->Hide();
    Frames(1);
    EXPECT_FALSE(std::isnan(wnd->GetAlpha()));
    EXPECT_EQ(nullptr, g_gui->GetTopWindow());
}

// The section's 0.25 s is two steps, and the third update passes zero. With the default of 0.5 s
// the window would still be fading in after three updates.
TEST_F(WindowsTest, SectionFadeTimeOverridesOnlyItsOwnDefault)
{
    TestWnd* wnd = Add<TestWnd>(50, "HalfIn");
    g_gui->PushWindow(50, false, false);
    Frames(3);
    EXPECT_EQ(Wnd::SHOWN, wnd->GetState());
    wnd->Hide();
    // The fade-out keeps "WindowDematerializeTime" (0.25 s): three updates to close.
    Frames(2);
    EXPECT_EQ(wnd, g_gui->GetTopWindow());
    Frames(1);
    EXPECT_EQ(nullptr, g_gui->GetTopWindow());
}

// Built without materialize, the window keeps its objects at full alpha while it hides, but it
// still waits out the 0.25 s: it is on top after two updates and gone after the third.
TEST_F(WindowsTest, WindowWithoutMaterializeStaysOpaqueUntilItPops)
{
    TestWnd* wnd = Add<TestWnd>(50, "Plain", false);
    wnd->AddObj(new Obj());
    g_gui->PushWindow(50, false, false);
    wnd->Hide();
    Frames(2);
    EXPECT_EQ(1.0f, (*wnd->GetObjContainer().begin())->GetAlpha());
    EXPECT_EQ(wnd, g_gui->GetTopWindow());
    Frames(1);
    EXPECT_EQ(nullptr, g_gui->GetTopWindow());
}

// The second argument of PushWindow makes a window modal. The modal one and those above it go on
// updating, and the ones below stand still. Popping the window above it changes nothing for the
// bottom one, which moves again only once the modal window itself has gone.
TEST_F(WindowsTest, ModalWindowFreezesThoseBelowIt)
{
    TestWnd* a = Add<TestWnd>(50);
    TestWnd* b = Add<TestWnd>(51);
    TestWnd* c = Add<TestWnd>(52);
    g_gui->PushWindow(50, false, true);
    g_gui->PushWindow(51, true, true);
    g_gui->PushWindow(52, false, true);
    Frames(2);
    EXPECT_EQ(0, a->updates);
    EXPECT_EQ(2, b->updates);
    EXPECT_EQ(2, c->updates);
    g_gui->PopWindow(52);
    Frames(1);
    EXPECT_EQ(0, a->updates);
    g_gui->PopWindow(51);
    Frames(1);
    EXPECT_EQ(1, a->updates);
}

TEST_F(WindowsTest, TinyStepUpdatesNoWindow)
{
    TestWnd* a = Add<TestWnd>(50);
    g_gui->PushWindow(50, false, true);
    // TestFrame still calls the manager in each of these frames, so it is the manager that must
    // drop so small a step before it reaches a window.
    EngineTesting::SetFixedStep(0.0001f);
    Frames(3);
    EXPECT_EQ(0, a->updates);
}

// Push and pop act at once, with no frame between them. The first Show comes from the push on an
// empty stack and records 0; the second comes from the pop and names window 51. Being covered is
// reported once, when 51 is pushed.
TEST_F(WindowsTest, PopShowsTheNewTopWithThePoppedWindow)
{
    TestWnd* a = Add<TestWnd>(50);
    Add<TestWnd>(51);
    g_gui->PushWindow(50, false, true);
    g_gui->PushWindow(51, false, true);
    EXPECT_EQ(1, a->covered);
    g_gui->PopWindow(51);
    EXPECT_EQ((std::vector<int>{0, 51}), a->shownFrom);
    EXPECT_EQ(a, g_gui->GetTopWindow());
    EXPECT_EQ(Wnd::SHOWN, a->GetState());
}

// The fixture's manager has already loaded a good file, so each pass builds a second GameGui, once
// with the file gone and once with a section listed twice. Both must give the same message with
// the file's name.
TEST_F(WindowsTest, AMissingOrBrokenGuiConfigurationIsNamed)
{
    for (const char* text : {"", "[RootWnd]\n[RootWnd]\n"})
    {
        if (*text)
            m_engine.WriteText("gui.cfg", text);
        else
            std::filesystem::remove(m_engine.DataDir() / "gui.cfg");
        m_engine.StartFileServer();
        EXPECT_NE(ThrownMessage([] { GameGui gui; }).find("Cannot load GUI configuration: 'gui.cfg'"),
                  std::string::npos);
    }
}

TEST_F(WindowsTest, StackMisuseIsAnAssertion)
{
    // Refused in turn are an id registered twice, a push of an unknown id, a pop from an empty
    // stack, a second push of an open window and a pop of a window that is not on top.
    Add<TestWnd>(50);
    Add<TestWnd>(51);
    EXPECT_THROW(g_gui->AddWindow(50, new TestWnd()), FormattedExceptionWithFileLineInfo);
    EXPECT_THROW(g_gui->PushWindow(99, false, true), FormattedExceptionWithFileLineInfo);
    EXPECT_THROW(g_gui->PopWindow(), FormattedExceptionWithFileLineInfo);
    g_gui->PushWindow(50, false, true);
    // Listed twice, the window would be deleted twice at exit.
    EXPECT_THROW(g_gui->PushWindow(50, false, true), FormattedExceptionWithFileLineInfo);
    g_gui->PushWindow(51, false, true);
    // The text is checked as well as the type, to tell this assertion from the others. It quotes
    // the condition in the source, so renaming those variables breaks the test.
    try
    {
        g_gui->PopWindow(50);
        FAIL() << "popping a window that is not on top must fail";
    }
    catch (const FormattedExceptionWithFileLineInfo& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("poppedId == id"));
    }
}

TEST_F(WindowsTest, ModalPushedDuringTheWalkFreezesTheWindowsAboveItsPusher)
{
    // The board below a level pop-up pushes a modal trophy window while the
    // pop-up is about to pop itself: the pop-up must not pop the trophy window.
    TestWnd* board = Add<TestWnd>(50);
    // Without fades and already hiding, this window would pop itself in its very first update.
    // With the trophy on top by then, that pop would fail the check that the popped window is the
    // top one.
    TestWnd* popup = Add<TestWnd>(51, "Quick");
    TestWnd* trophy = Add<TestWnd>(52);
    g_gui->PushWindow(50, false, true);
    g_gui->PushWindow(51, false, true);
    popup->Hide();
    // The walk goes from the bottom up and has to notice windows pushed on the way: the pop-up is
    // now below a modal window and gets no update, while the trophy gets its first in the same
    // frame. The count guards against pushing 52 twice, which is an assertion.
    board->onUpdate = [&]() {
        if (board->updates == 1)
            g_gui->PushWindow(52, true, false);
    };
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(0, popup->updates);
    EXPECT_EQ(1, trophy->updates);
    EXPECT_EQ(trophy, g_gui->GetTopWindow());
}

// The window is registered but never pushed, so the notice has to go to all registered windows and
// not just to the open ones.
TEST_F(WindowsTest, NotifyOptionsChangedReachesWindowsOffTheStack)
{
    struct OptionsWnd : TestWnd
    {
        void OnOptionsChanged() override { ++changes; }
        int changes = 0;
    };
    OptionsWnd* off = Add<OptionsWnd>(50);
    g_gui->NotifyOptionsChanged();
    EXPECT_EQ(1, off->changes);
}

// Two targets taken in the same frame must differ, or one user would draw over the other's
// picture. After the switch, a full begin, end and draw on a new target shows that it is not a
// leftover of the emptied pool.
TEST_F(WindowsTest, PooledRenderTargetsAreDistinctAndLiveAfterAFullScreenSwitch)
{
    Frames(1);
    RenderTarget* first = g_gui->AcquireRenderTarget();
    RenderTarget* second = g_gui->AcquireRenderTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The switch empties the pool; what it hands out next is a live target.
    g_app->GetScreenOptions()->SetFullScreen(true);
    Frames(1);
    RenderTarget* fresh = g_gui->AcquireRenderTarget();
    fresh->BeginRender();
    fresh->EndRender();
    fresh->Render();
    EXPECT_NE(fresh, g_gui->AcquireRenderTarget());
}

// Input to play and the clicks to expect: clicks counts those on the button, nullClicks those
// reported to the window with no control.
struct InputCase
{
    const char* name;
    // Steps: 'p' press, 'r' release, 'o' move onto the control, 'f' move off it, 'k' Escape key, '.' a frame.
    const char* script;
    int clicks;
    int nullClicks;
};

class WindowInputTest : public WindowsTest, public ::testing::WithParamInterface<InputCase>
{
};

// The letters only queue input, and a dot lets the window see it, so "pr" puts press and release
// into one update. The button is 100x40 around (500, 400), which leaves (10, 10) well outside it.
TEST_P(WindowInputTest, ClicksFollowThePressAndReleaseRules)
{
    const InputCase& c = GetParam();
    TestWnd* wnd = Add<TestWnd>(50);
    ControlLog log;
    auto* button = new LoggingControl(&log, Vector2(500, 400));
    wnd->AddControl(button);
    g_gui->PushWindow(50, false, true);
    MoveTo(10, 10);
    Frames(2);
    for (const char* s = c.script; *s; ++s)
    {
        switch (*s)
        {
        case 'p':
            EngineTesting::MouseButton(HGEK_LBUTTON, true);
            break;
        case 'r':
            EngineTesting::MouseButton(HGEK_LBUTTON, false);
            break;
        case 'o':
            MoveTo(500, 400);
            break;
        case 'f':
            MoveTo(10, 10);
            break;
        case 'k':
            // Both halves of the key stroke are queued before the next frame, ahead of a press
            // that follows in the script.
            EngineTesting::Key(HGEK_ESCAPE, true);
            EngineTesting::Key(HGEK_ESCAPE, false);
            break;
        case '.':
            Frames(1);
            break;
        }
    }
    // One more update, so that the result of the script's last input has arrived before counting.
    Frames(1);
    EXPECT_EQ(c.clicks, log.clicks) << c.name;
    int nulls = 0;
    for (Obj* o : wnd->clicked)
        nulls += o == nullptr;
    EXPECT_EQ(c.nullClicks, nulls) << c.name;
}

// A click needs press and release on the same control. Pressed on the button and released
// elsewhere, it counts neither as a click nor as a null click. In "o.kp.r." the key uses up the
// update in which the press came, so the later release has no press to match and nothing is
// reported.
const InputCase INPUT_CASES[] = {
    {"press and release on the control", "o.p.r.", 1, 0},     {"press on it, release off it", "o.p.f.r.", 0, 0},
    {"press and release on nothing", "f.p.r.", 0, 1},         {"press and release between two updates", "o.pr.", 1, 0},
    {"a key takes the update of the press", "o.kp.r.", 0, 0},
};

// Test names may hold only letters, digits and underscores, so the case's own words cannot serve.
// The number is its place in the array; a case added in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Rules, WindowInputTest, ::testing::ValuesIn(INPUT_CASES),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The fade lasts 0.5 s and the two frames cover 0.25 s, so the move, the press and the release all
// fall inside it. Not even a null click may reach the window.
TEST_F(WindowsTest, InputDuringAScreenFadeIsSwallowed)
{
    TestWnd* wnd = Add<TestWnd>(50);
    ControlLog log;
    wnd->AddControl(new LoggingControl(&log, Vector2(500, 400)));
    g_gui->PushWindow(50, false, true);
    MoveTo(10, 10);
    Frames(1);
    g_gui->FadeOut(false);
    MoveTo(500, 400);
    EngineTesting::MouseButton(HGEK_LBUTTON, true);
    Frames(1);
    EngineTesting::MouseButton(HGEK_LBUTTON, false);
    Frames(1);
    EXPECT_EQ(0, log.enters);
    EXPECT_EQ(0, log.clicks);
    EXPECT_TRUE(wnd->clicked.empty());
}

// What the open windows and their companions show is decoded once the stack settles in an
// update, and stays so while they are open; what only a window gone showed goes first.
TEST_F(WindowsTest, OpenWindowsAndTheirCompanionsKeepTheirPicturesDecoded)
{
    // With so small a budget every picture is over it, so a picture stays decoded only if the
    // manager holds on to it for a window.
    EngineTesting::SetPictureBudget(1);
    const struct
    {
        int id;
        const char* picture;
    } windows[] = {{50, "a.png"}, {51, "b.png"}, {52, "c.png"}};
    for (const auto& w : windows)
        Add<TestWnd>(w.id)->AddObj(new StaticSpriteObj(w.picture, Vector2(100, 100)));
    g_gui->SetCompanions(50, {51});
    // Asks by path through the sprites server. Looking a texture up must not decode it, as the
    // first check below confirms.
    const auto decoded = [](const char* picture) {
        return EngineTesting::IsPictureDecoded(g_app->GetSpritesServer()->GetTexture(picture));
    };
    ASSERT_FALSE(decoded("a.png")) << "never drawn, over the budget";
    g_gui->PushWindow(50, false, false);
    Frames(1);
    EXPECT_TRUE(decoded("a.png"));
    EXPECT_TRUE(decoded("b.png")) << "the companion's, before it opens";
    EXPECT_FALSE(decoded("c.png"));
    // The companion opens and closes again: nothing changes.
    g_gui->PushWindow(51, false, true);
    Frames(2);
    g_gui->PopWindow(51);
    Frames(2);
    EXPECT_TRUE(decoded("a.png"));
    EXPECT_TRUE(decoded("b.png"));
    // Both changes come before the next frame, so the update sees only the final stack: 52 open,
    // with 50 and its companion's picture no longer needed.
    g_gui->PopWindow(50);
    g_gui->PushWindow(52, false, false);
    Frames(1);
    EXPECT_TRUE(decoded("c.png"));
    EXPECT_FALSE(decoded("a.png")) << "drawn a frame ago, but its window has gone";
    EXPECT_FALSE(decoded("b.png"));
    EngineTesting::SetPictureBudget(0);
}

// Two ways for a hovered control to vanish. RemoveControl goes through the window, while Kill is
// called on the control alone and the window finds out during its update. In both cases the window
// must forget which control it was hovering, so no leave call follows.
TEST_F(WindowsTest, RemovedOrKilledControlIsNeverHoveredAgain)
{
    TestWnd* wnd = Add<TestWnd>(50);
    ControlLog removedLog, killedLog;
    auto* removed = new LoggingControl(&removedLog, Vector2(200, 200));
    auto* killed = new LoggingControl(&killedLog, Vector2(600, 600));
    wnd->AddControl(removed);
    wnd->AddControl(killed);
    g_gui->PushWindow(50, false, true);

    MoveTo(200, 200);
    Frames(1);
    ASSERT_EQ(1, removedLog.enters);
    wnd->RemoveControl(removed);
    Frames(1);
    MoveTo(600, 600);
    Frames(1);
    EXPECT_EQ(0, removedLog.leaves);
    ASSERT_EQ(1, killedLog.enters);

    // Killed behind the window's back: deleted after this update, and
    // leaving it must not touch the freed object.
    killed->Kill();
    Frames(1);
    MoveTo(10, 10);
    Frames(1);
    EXPECT_EQ(0, killedLog.leaves);
}

// The first update after FadeOut leaves the level at 0, and each later one adds 0.125 / 0.5 =
// 0.25. Level 1 comes in the fifth update, but fading ends only in the sixth. A fade of 0 s needs
// two updates as well: the held one and the one that ends it.
TEST_F(WindowsTest, FaderHoldsItsFirstStepThenMovesByTheStep)
{
    Fader fader(Vector2(1024, 768));
    fader.FadeOut(0.5f);
    const float levels[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        fader.Update(STEP);
        EXPECT_FLOAT_EQ(levels[i], fader.GetLevel()) << "update " << i + 1;
        EXPECT_EQ(i < 5, fader.IsFading()) << "update " << i + 1;
    }
    EXPECT_TRUE(fader.IsBlack());
    fader.FadeIn(0.0f);
    fader.Update(STEP);
    fader.Update(STEP);
    EXPECT_FALSE(fader.IsFading());
    EXPECT_EQ(0.0f, fader.GetLevel());
    EXPECT_FALSE(std::isnan(fader.GetLevel()));
}

// Counts real starts only. Show also runs when a window above closes, and WasResumed tells the two
// apart; it is asked after the base class has handled the call.
class TestPopup : public AppearDisappearWnd
{
public:
    TestPopup() : AppearDisappearWnd("Popup") {}
    void Show(Wnd* from) override
    {
        AppearDisappearWnd::Show(from);
        if (!WasResumed())
            ++starts;
    }
    int starts = 0;
};

TEST_F(WindowsTest, PopupAppearsStaysAndShrinksAwayThenPopsItself)
{
    TestWnd* below = Add<TestWnd>(50);
    TestPopup* popup = Add<TestPopup>(51);
    g_gui->PushWindow(50, false, true);
    g_gui->PushWindow(51, false, false);
    StaticSpriteObj* image = popup->GetImage();
    std::vector<float> alphas, scales;
    // The limit of 40 ends the loop if the pop-up never closes; the size check then reports it.
    while (g_gui->GetTopWindow() == popup && alphas.size() < 40)
    {
        Frames(1);
        alphas.push_back(image->GetAlpha());
        scales.push_back(image->GetScale());
    }
    // 4 steps rising, the 5th ends the fade-in; 1 s shown (8 steps and 1); 0.5 s out.
    const std::vector<float> expectedAlphas = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f,  1,    1,     1,    1,   1,
                                               1,     1,    1,     1,    0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    // 0.5 + 1 + 0.5 s are 16 steps, and each of the three phases needs one more update to pass
    // zero, which makes 19.
    ASSERT_EQ(expectedAlphas.size(), alphas.size());
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_FLOAT_EQ(expectedAlphas[i], alphas[i]) << "update " << i + 1;
    // Entry 17 is the 18th update, where alpha reaches 0 and the scale has grown to the section's
    // DisappearScale of 2.
    EXPECT_FLOAT_EQ(2.0f, scales[17]);
    EXPECT_EQ(below, g_gui->GetTopWindow());
    EXPECT_EQ(51, below->shownFrom.back());
}

// After three updates the pop-up is at alpha 0.75 and still appearing. Closing the modal window
// calls its Show again, which must neither restart the fade nor change its phase. No frame runs in
// between, so the alpha has to match.
TEST_F(WindowsTest, PopupShownAgainAfterAModalWindowClosesCarriesOn)
{
    Add<TestWnd>(50);
    TestPopup* popup = Add<TestPopup>(51);
    Add<TestWnd>(52, "Quick");
    g_gui->PushWindow(50, false, true);
    g_gui->PushWindow(51, false, false);
    Frames(3);
    const float alpha = popup->GetImage()->GetAlpha();
    g_gui->PushWindow(52, true, true);
    g_gui->PopWindow(52);
    EXPECT_EQ(1, popup->starts);
    EXPECT_EQ(AppearDisappearPhases::APPEARING, popup->GetPopupState());
    EXPECT_FLOAT_EQ(alpha, popup->GetImage()->GetAlpha());
}

// Times must lie between 0 and 60 and the scale between 0 and 10. NaN needs care here, since every
// ordering comparison with it is false and a plain "below or above" test would let it through. The
// constructor does the checking, so no window has to be registered or pushed.
TEST_F(WindowsTest, PopupOrFadeTimesThatNeverEndFailWhenBuiltNamingSectionAndKey)
{
    const struct
    {
        std::function<void()> build;
        const char* message;
    } cases[] = {
        {[] { AppearDisappearWnd("PopupNoLife"); },
         "gui.cfg [PopupNoLife]: ConfigSection::_GetRawStr(): invalid param"},
        {[] { AppearDisappearWnd("PopupForEver"); }, "gui.cfg [PopupForEver]: LifeTime must be from 0 to 60"},
        {[] { AppearDisappearWnd("PopupBackwards"); }, "gui.cfg [PopupBackwards]: AppearTime must be from 0 to 60"},
        {[] { AppearDisappearWnd("PopupNoScale"); }, "gui.cfg [PopupNoScale]: DisappearScale must be from 0 to 10"},
        {[] { TestWnd("SlowIn"); }, "gui.cfg [SlowIn]: MaterializeTime must be from 0 to 60"},
    };
    for (const auto& c : cases)
    {
        const std::string message = ThrownMessage(c.build);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// No frame runs here: with ShowLogo at 0 both loader calls happen inside CreateRootWindow, and no
// logo window is registered.
TEST_F(WindowsTest, StartUpWithoutLogoRunsTheLoaderAtOnce)
{
    RecordingLoader loader;
    g_gui->CreateRootWindow(&loader);
    EXPECT_EQ((std::vector<std::string>{"show", "load"}), loader.calls);
    EXPECT_EQ(nullptr, g_gui->GetWindow(WND_LOGO));
}

TEST_F(WindowsTest, LogoShowsItsCompleteStagesThenRunsTheLoader)
{
    // Stage 3 has no colour, so the series is two stages long.
    auto* logo = new LogoWnd();
    EXPECT_EQ(2u, logo->GetNumStages());
    delete logo;

    // The value comes first and the key second. This changes the loaded configuration only, and
    // has to happen before CreateRootWindow reads it.
    g_gui->GetConfig().GetSection("RootWnd").SetInt(1, "ShowLogo");
    RecordingLoader loader;
    g_gui->CreateRootWindow(&loader);
    auto* shown = dynamic_cast<LogoWnd*>(g_gui->GetTopWindow());
    ASSERT_NE(nullptr, shown);
    // Each stage: 0.25 s in (3 updates), 0.5 s shown (5), 0.25 s out (3).
    Frames(11);
    EXPECT_EQ(1, shown->GetCurrentStage());
    EXPECT_TRUE(loader.calls.empty());
    // The second stage's 11 updates end the series, and only then does the loader run and the root
    // window come out on top.
    Frames(11);
    EXPECT_EQ((std::vector<std::string>{"show", "load"}), loader.calls);
    EXPECT_EQ(WND_ROOT, g_gui->GetTopWindow()->id);
}

TEST_F(WindowsTest, LogoBackgroundFadesWithItsPicture)
{
    g_gui->AddWindow(WND_LOGO, new LogoWnd());
    g_gui->PushWindow(WND_LOGO, false, false);
    Frames(1); // picture alpha 0.5 after the first fade-in step
    // The logo sits at the middle of the screen, so this pixel near the corner shows the
    // background alone. Half of 0x10 is 0x08 and half of 0x30 is 0x18.
    const DWORD pixel = HeadlessEngine::Pixel(5, 5);
    // Colour 0x102030 at half alpha over black.
    EXPECT_NEAR(0x08, int((pixel >> 16) & 0xFF), 2);
    EXPECT_NEAR(0x18, int(pixel & 0xFF), 2);
}
} // namespace
