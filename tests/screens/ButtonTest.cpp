// Buttons and check boxes in a window on the stack, driven by the mouse and keys
// at the fixed frame step: hit areas, the shaking and its sounds, toggling.
#include "WidgetsWorld.h"

#include "framework/Helpers.h"
#include "gamelogic/GameLogic.h"
#include "screens/Button.h"
#include "screens/CheckBox.h"

namespace
{
const Vector2 CENTRE(300.0f, 300.0f);
// 80 x 80 pixels.
const char* OK_PATH = "gfx/buttons/ok.png";
// A cream panel filling its picture: bright over black at its centre.
const char* PANEL_PATH = "gfx/dialogs/wnd512x256.png";

class ButtonTest : public WidgetsWorld
{
protected:
    void SetUp() override
    {
        WidgetsWorld::SetUp();
        // A step shorter than a shake step, so the phase waits whole frames.
        EngineTesting::SetFixedStep(STEP);
        m_host = AddHost();
    }
    void TearDown() override
    {
        SetRandomSource({});
        WidgetsWorld::TearDown();
    }

    // A button of the host window; the window shows once pushed.
    Button* AddButton(bool round, const char* path = OK_PATH)
    {
        Button* button = new Button(path, CENTRE, 0.0f, round);
        m_host->AddControl(button);
        return button;
    }
    void Push() { g_gui->PushWindow(HOST_ID, false, true); }

    static float Radius() { return g_gameLogic->GetConfig().DefaultButtonRadius; }
    static float ShakeStep() { return 1.0f / g_gameLogic->GetConfig().FishkaShakeSpeed; }

    Wnd* m_host = nullptr;
};

TEST_F(ButtonTest, HitAreaIsTheCircleTheRadiusOrTheRectangleBordersIncluded)
{
    const float r = Radius();
    struct Case
    {
        const char* name;
        bool round;
        float customRadius; // 0: none
        Vector2 offset;
        bool hit;
    } cases[] = {
        {"round, on the circle", true, 0.0f, Vector2(r, 0.0f), true},
        {"round, just outside", true, 0.0f, Vector2(r + 0.01f, 0.0f), false},
        {"round, inside the rectangle but off the circle", true, 0.0f, Vector2(r - 1.0f, r - 1.0f), false},
        {"round wins over a custom radius", true, 10.0f, Vector2(r, 0.0f), true},
        {"custom radius, on it", false, 20.0f, Vector2(0.0f, 20.0f), true},
        {"custom radius, just outside", false, 20.0f, Vector2(0.0f, 20.01f), false},
        {"rectangle, corner", false, 0.0f, Vector2(40.0f, 40.0f), true},
        {"rectangle, just beside", false, 0.0f, Vector2(40.1f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        Button button(OK_PATH, CENTRE, 0.0f, c.round);
        if (c.customRadius > 0.0f)
            button.SetHitRadius(c.customRadius);
        EXPECT_EQ(c.hit, button.HitTest(CENTRE + c.offset)) << c.name;
    }
}

TEST_F(ButtonTest, HiddenOrDisabledButtonsAreNeverHit)
{
    Button button(OK_PATH, CENTRE, 0.0f, true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.HitTest(CENTRE));
    button.SetEnabled(true);
    button.Hide();
    EXPECT_FALSE(button.HitTest(CENTRE));
    button.Show();
    EXPECT_TRUE(button.HitTest(CENTRE));
}

TEST_F(ButtonTest, HoverShakesThroughTheOffsetsInOrderWithALoopingRattle)
{
    // The first draw picks phase (r * 6) >> 15: 3 here.
    SetRandomSource([] { return 3 * 32768 / 6 + 1; });
    Button* button = AddButton(true);
    Push();
    MouseTo(CENTRE.x, CENTRE.y);
    Frames(1);
    ASSERT_TRUE(button->IsShaking());
    EXPECT_TRUE(IsPlaying("button_shake.ogg"));
    const Vector2 expected[] = {Vector2(1, 3), Vector2(3, -1), Vector2(-1, 3), Vector2(-3, -1), Vector2(0, 0)};
    // The phase steps in the update in which the step time has gone below 0.
    const int framesPerStep = int(ShakeStep() / STEP) + 1;
    for (const Vector2& offset : expected)
    {
        EXPECT_EQ(offset, button->GetShakeOffset());
        Frames(framesPerStep);
    }
    // Entering again while shaking restarts nothing.
    const Vector2 before = button->GetShakeOffset();
    const HCHANNEL rattle = ChannelOf("button_shake.ogg");
    button->OnMouseEnter();
    EXPECT_EQ(before, button->GetShakeOffset());
    EXPECT_EQ(rattle, ChannelOf("button_shake.ogg"));

    MouseTo(600.0f, 600.0f);
    Frames(1);
    EXPECT_FALSE(button->IsShaking());
    EXPECT_EQ(ZERO_VECTOR, button->GetShakeOffset());
    EXPECT_FALSE(IsPlaying("button_shake.ogg"));
}

TEST_F(ButtonTest, ClickSilencesTheRattleAndClicksButKeepsShaking)
{
    Button* button = AddButton(true);
    Push();
    EXPECT_EQ(0u, ChannelOf("button_push.ogg"));
    ClickAt(CENTRE.x, CENTRE.y);
    EXPECT_TRUE(button->IsShaking());
    EXPECT_FALSE(IsPlaying("button_shake.ogg"));
    EXPECT_NE(0u, ChannelOf("button_push.ogg"));
    MouseTo(600.0f, 600.0f);
    Frames(1);
    EXPECT_FALSE(button->IsShaking());
}

TEST_F(ButtonTest, ATapInsideOneFrameClicksAsASlowClickDoes)
{
    AddButton(true);
    CheckBox* box = new CheckBox(OK_PATH, CENTRE + Vector2(200.0f, 0.0f), 0.0f);
    box->SetChecked(false);
    m_host->AddControl(box);
    Push();
    TapAt(CENTRE.x, CENTRE.y);
    EXPECT_TRUE(IsPlaying("button_push.ogg")) << "the button clicked";
    TapAt(CENTRE.x + 200.0f, CENTRE.y);
    EXPECT_TRUE(box->IsChecked());
    TapAt(CENTRE.x + 200.0f, CENTRE.y);
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(ButtonTest, HidingAHoveredButtonStopsItsShakingAndRattle)
{
    Button* button = AddButton(true);
    Push();
    MouseTo(CENTRE.x, CENTRE.y);
    Frames(2);
    ASSERT_TRUE(IsPlaying("button_shake.ogg"));
    button->Hide();
    EXPECT_FALSE(button->IsShaking());
    EXPECT_FALSE(IsPlaying("button_shake.ogg"));
}

TEST_F(ButtonTest, DisabledButtonIsDrawnAtHalfAlphaAndIgnoresTheMouse)
{
    Button* button = AddButton(false, PANEL_PATH);
    Push();
    const float design = 1024.0f / m_hge->System_GetState(HGE_SCREENWIDTH);
    const int px = int(CENTRE.x / design), py = int(CENTRE.y / design);
    Frames(1);
    const DWORD enabled = EngineTesting::ReadPixel(px, py);
    button->SetEnabled(false);
    MouseTo(CENTRE.x, CENTRE.y);
    Frames(3);
    const DWORD disabled = EngineTesting::ReadPixel(px, py);
    // Over black, each channel halves (within rounding).
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(((enabled >> shift) & 0xFF) / 2.0, (disabled >> shift) & 0xFF, 1.5) << "shift " << shift;
    EXPECT_FALSE(button->IsShaking());
    EXPECT_EQ(0u, ChannelOf("button_shake.ogg"));
}

TEST_F(ButtonTest, CheckBoxFlipsOnClicksOnlyAndIsHitWhileInvisible)
{
    CheckBox* box = new CheckBox(OK_PATH, CENTRE, 0.0f);
    box->SetChecked(false);
    m_host->AddControl(box);
    m_host->SetDefaultControl(box);
    Push();
    // Unchecked, the mark is not drawn but still answers over its rectangle, disabled or not.
    box->SetEnabled(false);
    EXPECT_TRUE(box->HitTest(CENTRE + Vector2(40.0f, 40.0f)));
    box->SetEnabled(true);
    ClickAt(CENTRE.x, CENTRE.y);
    EXPECT_TRUE(box->IsChecked());
    // Enter reaches the window with its default control but does not flip the box.
    EngineTesting::Key(HGEK_ENTER, true);
    Frames(1);
    EngineTesting::Key(HGEK_ENTER, false);
    Frames(1);
    EXPECT_TRUE(box->IsChecked());
    ClickAt(CENTRE.x, CENTRE.y);
    EXPECT_FALSE(box->IsChecked());
    box->Hide();
    box->OnClick();
    EXPECT_FALSE(box->IsChecked());
}
} // namespace
