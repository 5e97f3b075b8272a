/*
 * Feeds made-up mouse, key and window events to the engine and checks what input state and the
 * main loop make of them. EngineTesting calls queue an event, RunFrames lets the engine take it
 * in, and the Input_ queries then tell what that frame saw, so the order of these three matters
 * throughout. One test drives an SdlInput of its own, to act as a system that refuses to move the
 * pointer. The loop tests count callbacks in globals, which their SetUp clears.
 */
#include <SDL_hints.h>
#include <SDL_keycode.h>
#include <SDL_video.h>

#include <csignal>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/SdlEngine.h"
#include "platform/SdlInput.h"

using InputTest = EngineFixture;

namespace
{
// The left and right buttons for which the test holds, as "L", "R", "LR" or "".
template <typename Test> std::string Buttons(Test test)
{
    // L is put before R whatever the order of presses, so the result can be compared directly with
    // the strings in the case tables.
    return std::string(test(HGEK_LBUTTON) ? "L" : "") + (test(HGEK_RBUTTON) ? "R" : "");
}

// The buttons of a that are not in b.
std::string Without(const std::string& a, const std::string& b)
{
    // The order of a is kept: "LR" without "L" gives "R". Applied both ways to two frames' held
    // buttons, this yields the presses and the releases.
    std::string out;
    for (char c : a)
        if (b.find(c) == std::string::npos)
            out += c;
    return out;
}
} // namespace

TEST_F(InputTest, SetMousePosLeavesOnlyNewMotion)
{
    EngineTesting::MouseMoveTo(30, 20);
    EngineTesting::MouseButton(HGEK_LBUTTON, true);
    ASSERT_TRUE(EngineTesting::RunFrames(1));
    EXPECT_EQ(GetMouse(m_hge).x, 30.0f);

    // The game puts the pointer back on the press point after every move of a drag.
    m_hge->Input_SetMousePos(30, 20);
    // The system pointer was at (30, 20), so this is a motion of (5, 2) from the set point.
    EngineTesting::MouseMoveTo(35, 22);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(m_hge).x, 35.0f);
    EXPECT_EQ(GetMouse(m_hge).y, 22.0f);
    m_hge->Input_SetMousePos(30, 20);
    EXPECT_EQ(GetMouse(m_hge).x, 30.0f);
    // Only the step from 35 to 38 counts, so the game's pointer goes to 30 + 3 = 33. Its y stays
    // at 20 because the system's y didn't change.
    EngineTesting::MouseMoveTo(38, 22); // the system pointer is 3 further on
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(m_hge).x, 33.0f);
    EXPECT_EQ(GetMouse(m_hge).y, 20.0f);
    m_hge->Input_SetMousePos(30, 20);
    EngineTesting::RunFrames(1); // no motion: the set point stays
    EXPECT_EQ(GetMouse(m_hge).x, 30.0f);
}

TEST_F(InputTest, TheEchoOfAWarpIsNoMotion)
{
    EngineTesting::MouseMoveTo(40, 30);
    EngineTesting::RunFrames(1);
    m_hge->Input_SetMousePos(10, 10);
    // Taken as motion, this would be a step of (-30, -20) and throw the pointer to (-20, -10).
    EngineTesting::MouseMoveTo(10, 10); // the system pointer arrives where the warp sent it
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(m_hge).x, 10.0f);
    EXPECT_EQ(GetMouse(m_hge).y, 10.0f);
    EngineTesting::MouseMoveTo(12, 11);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(GetMouse(m_hge).x, 12.0f);
    EXPECT_EQ(GetMouse(m_hge).y, 11.0f);
}

TEST_F(InputTest, ButtonsGiveEdgesOncePerFrame)
{
    EXPECT_FALSE(m_hge->Input_IsMouseOver());
    EngineTesting::MouseMoveTo(5, 5);
    EngineTesting::MouseButton(HGEK_LBUTTON, true);
    EngineTesting::RunFrames(1);
    EXPECT_TRUE(m_hge->Input_IsMouseOver());
    // Input_KeyDown tells of the press in this frame alone, while Input_GetKeyState holds for as
    // long as the button is down. The next frame, without events, tells them apart.
    EXPECT_TRUE(m_hge->Input_KeyDown(HGEK_LBUTTON));
    EXPECT_TRUE(m_hge->Input_GetKeyState(HGEK_LBUTTON));
    EXPECT_EQ(m_hge->Input_GetKey(), HGEK_LBUTTON);

    EngineTesting::RunFrames(1);
    EXPECT_FALSE(m_hge->Input_KeyDown(HGEK_LBUTTON));
    EXPECT_TRUE(m_hge->Input_GetKeyState(HGEK_LBUTTON));
    EXPECT_EQ(m_hge->Input_GetKey(), 0);

    EngineTesting::MouseButton(HGEK_LBUTTON, false);
    EngineTesting::RunFrames(1);
    EXPECT_TRUE(m_hge->Input_KeyUp(HGEK_LBUTTON));
    EXPECT_FALSE(m_hge->Input_GetKeyState(HGEK_LBUTTON));

    EngineTesting::MouseButton(HGEK_MBUTTON, true);
    EngineTesting::RunFrames(1);
    EXPECT_TRUE(m_hge->Input_KeyDown(HGEK_MBUTTON));
    // The middle button has edges like the others but is not reported as the frame's key.
    EXPECT_EQ(m_hge->Input_GetKey(), 0);

    // Wheel steps within one frame add up, 2 - 1 = 1, and the sum starts from zero in the next
    // frame.
    EngineTesting::MouseWheel(2);
    EngineTesting::MouseWheel(-1);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(m_hge->Input_GetMouseWheel(), 1);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(m_hge->Input_GetMouseWheel(), 0);
}

TEST_F(InputTest, WhereWarpsAreRefusedOnlyADragTakesTheGamesPointerOffTheRealOne)
{
    // SDL would fake a refused warp with a pointer lock that outlives it.
    EXPECT_STREQ("0", SDL_GetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP));

    SdlInput input;
    // There is no window here, and false stands for a system where the pointer can't be moved by
    // the program.
    input.SetWindow(nullptr, false);
    // Motion to (x, y) by (dx, dy); during a drag x and y are only the system's own sum.
    auto motion = [&input](int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        input.HandleEvent(e);
    };
    auto button = [&input](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // A frame is begun before every button event, so that each edge falls in a frame of its
        // own and is not held back behind an earlier one.
        input.BeginFrame();
        input.HandleEvent(e);
    };
    auto at = [&input](float x, float y) {
        float gx = 0.0f, gy = 0.0f;
        input.GetMousePos(&gx, &gy);
        return gx == x && gy == y;
    };

    motion(100, 100, 100, 100);
    // With no button down the request is dropped, and the game's pointer stays on the real one.
    input.SetMousePos(500, 400);
    EXPECT_TRUE(at(100, 100)) << "no courtesy warp";
    motion(110, 105, 10, 5);
    EXPECT_TRUE(at(110, 105));

    button(true);
    input.SetMousePos(110, 105);
    motion(130, 105, 20, 0);
    EXPECT_TRUE(at(130, 105));
    input.SetMousePos(110, 105);
    // The event's x says 150, but only its dx of 20 is added to the pinned 110, giving 130.
    motion(150, 105, 20, 0);
    EXPECT_TRUE(at(130, 105)) << "the drag pins the pointer and counts only new motion";
    input.SetMousePos(110, 105);

    button(false);
    input.SetMousePos(110, 105);
    EXPECT_TRUE(at(110, 105));
    // After the release the absolute position counts again: 150 - 38 = 112. Adding dx to the
    // pinned 110 would give 72 instead.
    motion(112, 106, -38, 1);
    EXPECT_TRUE(at(112, 106)) << "back on the real pointer";
}

TEST_F(InputTest, ButtonEdgesArrivingTogetherTakeAFrameEach)
{
    struct Edge
    {
        int key;
        bool down;
    };
    struct Case
    {
        const char* name;
        std::vector<Edge> earlier;       // edges of earlier frames, one a frame
        std::vector<Edge> together;      // all in one frame
        std::vector<std::string> frames; // the buttons held ("L", "R") in this and the next frames
    };
    const int L = HGEK_LBUTTON, R = HGEK_RBUTTON;
    // A button takes at most one edge a frame, and further ones wait for the next. Waiting is per
    // button: in the last case L's press and R's release share the first frame, giving "L", and
    // only L's release is left for the second.
    const Case cases[] = {
        {"a tap", {}, {{L, true}, {L, false}}, {"L", "", ""}},
        {"a double tap", {}, {{L, true}, {L, false}, {L, true}, {L, false}}, {"L", "", "L", "", ""}},
        {"let go and pressed again", {{L, true}}, {{L, false}, {L, true}}, {"", "L", "L"}},
        {"each button keeps its own pace", {}, {{L, true}, {R, true}, {L, false}, {R, false}}, {"LR", "", ""}},
        {"a tap of one while the other is held", {{R, true}}, {{L, true}, {L, false}, {R, false}}, {"L", "", ""}},
    };
    for (const Case& c : cases)
    {
        for (const Edge& e : c.earlier)
        {
            EngineTesting::MouseButton(e.key, e.down);
            EngineTesting::RunFrames(1);
        }
        for (const Edge& e : c.together)
            EngineTesting::MouseButton(e.key, e.down);
        // Read after the events are queued but before a frame runs, so it still holds the state
        // left by the earlier edges.
        std::string before = Buttons([this](int key) { return m_hge->Input_GetKeyState(key); });
        for (size_t frame = 0; frame < c.frames.size(); ++frame)
        {
            EngineTesting::RunFrames(1);
            const std::string& now = c.frames[frame];
            const std::string where = std::string(c.name) + ", frame " + std::to_string(frame);
            EXPECT_EQ(now, Buttons([this](int key) { return m_hge->Input_GetKeyState(key); })) << where;
            // Presses and releases must match the change in held buttons exactly. Going from "R"
            // to "L", the frame must report L pressed and R released.
            EXPECT_EQ(Without(now, before), Buttons([this](int key) { return m_hge->Input_KeyDown(key); })) << where;
            EXPECT_EQ(Without(before, now), Buttons([this](int key) { return m_hge->Input_KeyUp(key); })) << where;
            before = now;
        }
        // A case may end with a button held, as "let go and pressed again" does. The first of the
        // two frames takes the release and the second lets its edge pass, so the next case starts
        // with nothing down.
        for (int key : {L, R})
            EngineTesting::MouseButton(key, false);
        EngineTesting::RunFrames(2);
    }
}

TEST_F(InputTest, KeysArriveWithTheGamesCodesAndCharacters)
{
    struct Case
    {
        int key;
        int typed;    // the character the keyboard types, 0 for none
        int expected; // Input_GetChar
    };
    // Enter and Escape give characters although nothing is typed, while function and arrow keys
    // give 0. Letters and digits are reached by their distance from the first: HGEK_A + 16 is Q.
    const Case cases[] = {
        {HGEK_ENTER, 0, 13},    {HGEK_ESCAPE, 0, 27}, {HGEK_SPACE, ' ', ' '}, {HGEK_A + 16, 'q', 'q'},
        {HGEK_0 + 5, '5', '5'}, {HGEK_F1 + 1, 0, 0},  {HGEK_LEFT, 0, 0},
    };
    for (const Case& c : cases)
    {
        EngineTesting::Key(c.key, true, c.typed);
        EngineTesting::RunFrames(1);
        EXPECT_EQ(m_hge->Input_GetKey(), c.key) << m_hge->Input_GetKeyName(c.key);
        EXPECT_EQ(m_hge->Input_GetChar(), c.expected) << m_hge->Input_GetKeyName(c.key);
        EXPECT_TRUE(m_hge->Input_GetKeyState(c.key));
        EngineTesting::Key(c.key, false);
        EngineTesting::RunFrames(1);
        EXPECT_TRUE(m_hge->Input_KeyUp(c.key));
        // A release shows up in Input_KeyUp only; it doesn't count as the frame's key.
        EXPECT_EQ(m_hge->Input_GetKey(), 0);
    }
}

TEST(SdlInputKeys, SystemKeysMapToTheGamesCodes)
{
    struct Case
    {
        SDL_Keycode sdl;
        int hge;
    };
    // Letters map to the capital's code, though SDL names them by the small one. Both Enter keys
    // share one code, and a key the game has no code for gives 0.
    const Case cases[] = {
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 32},  {SDLK_ESCAPE, 27},   {SDLK_a, 'A'},
        {SDLK_z, 'Z'},     {SDLK_0, '0'},       {SDLK_9, '9'},     {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},
        {SDLK_LEFT, 0x25}, {SDLK_DOWN, 0x28},   {SDLK_KP_3, 0x63}, {SDLK_LSHIFT, 0x10}, {SDLK_AUDIOPLAY, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::ToHgeKey(c.sdl), c.hge) << SDL_GetKeyName(c.sdl);
}

namespace
{
// The engine's callbacks are plain functions that carry no object, so their counts have to live
// outside the fixture.
int g_frames = 0;
int g_focusLost = 0;
int g_focusGained = 0;
int g_signalAt = 0;

bool CountFrame()
{
    ++g_frames;
    // Zero means no signal. The test for equality raises it just once, so later frames can go on
    // counting past that number.
    if (g_signalAt && g_frames == g_signalAt)
        std::raise(SIGTERM);
    // False keeps the loop running; a test ends it by other means.
    return false;
}
bool OnFocusLost()
{
    ++g_focusLost;
    return false;
}
bool OnFocusGained()
{
    ++g_focusGained;
    return false;
}
} // namespace

class LoopTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        // The base must come first, since it provides the m_hge used below.
        EngineFixture::SetUp();
        g_frames = g_focusLost = g_focusGained = g_signalAt = 0;
        m_hge->System_SetState(HGE_FRAMEFUNC, CountFrame);
        m_hge->System_SetState(HGE_FOCUSLOSTFUNC, OnFocusLost);
        m_hge->System_SetState(HGE_FOCUSGAINFUNC, OnFocusGained);
    }
};

TEST_F(LoopTest, NoFramesWithoutFocus)
{
    EngineTesting::RunFrames(2);
    EXPECT_EQ(g_frames, 2);
    EngineTesting::Focus(false);
    // The loop still turns without focus but skips the frame function. The lost-focus callback
    // comes once for the change, not once for each of the three turns.
    EngineTesting::RunFrames(3);
    EXPECT_EQ(g_frames, 2);
    EXPECT_EQ(g_focusLost, 1);
    EngineTesting::Focus(true);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(g_frames, 3);
    EXPECT_EQ(g_focusGained, 1);
}

TEST_F(LoopTest, EventsOfAClosedWindowAreIgnored)
{
    // A window closed earlier may leave its last events queued behind it.
    SDL_Event stale{};
    stale.type = SDL_WINDOWEVENT;
    stale.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The offset makes an id that is not the current window's, so the event must not count as this
    // window losing focus.
    stale.window.windowID = SDL_GetWindowID(SdlEngine::Instance().GetWindow()) + 1000;
    SdlEngine::Instance().InjectEvent(stale);
    EngineTesting::RunFrames(1);
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_focusLost, 0);
}

TEST_F(LoopTest, FixedStepIsEveryFramesDelta)
{
    EngineTesting::SetFixedStep(0.25f);
    EngineTesting::RunFrames(4);
    EXPECT_FLOAT_EQ(m_hge->Timer_GetDelta(), 0.25f);
    // Time is the sum of the steps, 4 * 0.25 = 1, regardless of how long the frames really took.
    EXPECT_FLOAT_EQ(m_hge->Timer_GetTime(), 1.0f);
}

TEST_F(LoopTest, CloseAndTerminationEndTheLoop)
{
    EngineTesting::StopAfterFrames(100); // a guard: the loop must end long before
    EngineTesting::CloseWindow();
    EXPECT_TRUE(m_hge->System_Start());
    // The close was already queued, so the loop ends before the first frame function call and
    // still reports success.
    EXPECT_EQ(g_frames, 0);

    g_signalAt = 3;
    EngineTesting::StopAfterFrames(100);
    EXPECT_TRUE(m_hge->System_Start());
    // The frame that raises the signal is counted before the loop ends. Getting this far also
    // shows that the earlier close doesn't stop a new start.
    EXPECT_EQ(g_frames, 3);

    EngineTesting::StopAfterFrames(5);
    EXPECT_TRUE(m_hge->System_Start());
    // The count is not reset between starts: 3 + 5 = 8. All five frames run, so the signal too
    // leaves nothing behind that ends the next loop early.
    EXPECT_EQ(g_frames, 8);
}
