// The trophy pop-up at a fixed frame step: its picture by type, the fade-in of
// everything together under turning rays, the skip by a press or key while it
// shows, and the trophy's scale while it fades out.
#include "WidgetsWorld.h"

#include <cmath>
#include <functional>

#include "gamelogic/GameLogic.h"
#include "screens/GotTrophyWnd.h"

namespace
{
const float DEGREES_TO_RADIANS = 0.01745329238474369f;

class GotTrophyWndTest : public WidgetsWorld
{
protected:
    void SetUp() override
    {
        WidgetsWorld::SetUp();
        ConfigSection& cfg = g_gui->GetConfig().GetSection("GotTrophyWnd");
        cfg.SetFloat(0.5f, "AppearTime");
        cfg.SetFloat(1.0f, "LifeTime");
        cfg.SetFloat(0.5f, "DisappearTime");
        cfg.SetFloat(40.0f, "RaysRotSpeed");
        cfg.SetFloat(2.0f, "TrophyInitScale");
        cfg.SetFloat(0.0f, "TrophyFinalScale");
        m_wnd = new GotTrophyWnd();
        g_gui->AddWindow(WND_GOT_TROPHY, m_wnd);
    }

    void Push(int type)
    {
        m_wnd->SetTrophy(type);
        g_gui->PushWindow(WND_GOT_TROPHY, true, false);
    }

    // Every object of the window has this alpha.
    void ExpectAllAlphas(float alpha, const std::string& where)
    {
        for (Obj* o : m_wnd->GetObjContainer())
            if (o->IsAlive())
            {
                EXPECT_FLOAT_EQ(alpha, o->GetAlpha()) << where;
            }
    }

    GotTrophyWnd* m_wnd = nullptr;
};

TEST_F(GotTrophyWndTest, ShowsThePictureOfTheTypeNumberedFromOne)
{
    for (int type : {0, 6})
    {
        Push(type);
        EXPECT_EQ(Texture(g_gameLogic->GetConfig().GetTrophyImgPath(type)), TextureOf(m_wnd->GetTrophy()));
        EXPECT_EQ(Texture("gfx/trophies/trophy" + std::to_string(type + 1) + ".png"), TextureOf(m_wnd->GetTrophy()));
        g_gui->PopWindow(WND_GOT_TROPHY);
        EXPECT_EQ(nullptr, m_wnd->GetTrophy());
    }
}

TEST_F(GotTrophyWndTest, EverythingFadesTogetherWhileTheRaysTurnAndTheTrophyShrinks)
{
    const HCHANNEL before = ChannelOf("congratulations.ogg");
    Push(2);
    EXPECT_NE(before, ChannelOf("congratulations.ogg"));
    ExpectAllAlphas(0.0f, "pushed");
    const float speed = 40.0f * DEGREES_TO_RADIANS;
    // 4 updates in, 1 to change, 8 shown, 1 to change, 4 out, then the pop.
    struct Step
    {
        int update;
        int state;
        float alpha;
        float trophyScale;
    } steps[] = {
        {1, GotTrophyWnd::APPEARING, 0.25f, 2.0f},    {4, GotTrophyWnd::APPEARING, 1.0f, 2.0f},
        {5, GotTrophyWnd::SHOWING, 1.0f, 2.0f},       {13, GotTrophyWnd::SHOWING, 1.0f, 2.0f},
        {14, GotTrophyWnd::DISAPPEARING, 1.0f, 2.0f}, {16, GotTrophyWnd::DISAPPEARING, 0.5f, 1.0f},
        {18, GotTrophyWnd::DISAPPEARING, 0.0f, 0.0f},
    };
    int done = 0;
    for (const Step& s : steps)
    {
        Frames(s.update - done);
        done = s.update;
        const std::string where = "update " + std::to_string(s.update);
        EXPECT_EQ(s.state, m_wnd->GetPopupState()) << where;
        ExpectAllAlphas(s.alpha, where);
        EXPECT_FLOAT_EQ(s.trophyScale, m_wnd->GetTrophy()->GetScale()) << where;
        EXPECT_NEAR(speed * EXACT_STEP * s.update, m_wnd->GetSunlight()->GetAngle(), 1e-5f) << where;
    }
    EXPECT_EQ(m_wnd, g_gui->GetTopWindow());
    Frames(1);
    EXPECT_NE(m_wnd, g_gui->GetTopWindow());
}

TEST_F(GotTrophyWndTest, APressOrKeyCutsOnlyTheShowingPhaseShort)
{
    struct Case
    {
        const char* name;
        std::function<void()> press;
        std::function<void()> release;
    } cases[] = {
        {"left press", [] { MouseButton(true); }, [] { MouseButton(false); }},
        {"right press", [] { EngineTesting::MouseButton(HGEK_RBUTTON, true); },
         [] { EngineTesting::MouseButton(HGEK_RBUTTON, false); }},
        {"key", [] { EngineTesting::Key(HGEK_SPACE, true, ' '); }, [] { EngineTesting::Key(HGEK_SPACE, false); }},
    };
    for (const Case& c : cases)
    {
        Push(0);
        // During the fade-in the press is ignored.
        c.press();
        Frames(1);
        c.release();
        Frames(1);
        EXPECT_EQ(GotTrophyWnd::APPEARING, m_wnd->GetPopupState()) << c.name;
        Frames(4);
        ASSERT_EQ(GotTrophyWnd::SHOWING, m_wnd->GetPopupState()) << c.name;
        c.press();
        Frames(1);
        EXPECT_EQ(GotTrophyWnd::DISAPPEARING, m_wnd->GetPopupState()) << c.name;
        c.release();
        Frames(5);
        EXPECT_NE(m_wnd, g_gui->GetTopWindow()) << c.name;
    }
}

// The button went down before the pop-up came.
TEST_F(GotTrophyWndTest, AReleaseAloneDoesNotSkip)
{
    for (int button : {HGEK_LBUTTON, HGEK_RBUTTON})
    {
        EngineTesting::MouseButton(button, true);
        Frames(1);
        Push(0);
        Frames(5);
        ASSERT_EQ(GotTrophyWnd::SHOWING, m_wnd->GetPopupState()) << button;
        EngineTesting::MouseButton(button, false);
        Frames(1);
        EXPECT_EQ(GotTrophyWnd::SHOWING, m_wnd->GetPopupState()) << button;
        g_gui->PopWindow(WND_GOT_TROPHY);
    }
}
} // namespace

namespace
{
TEST_F(GotTrophyWndTest, TheCursorIsHiddenFromThePushToThePop)
{
    g_gui->GetConfig().GetSection("GotTrophyWnd").SetFloat(0.0f, "RaysRotSpeed");
    GotTrophyWnd* still = new GotTrophyWnd();
    g_gui->AddWindow(HOST_ID, still);
    g_gui->SetCursor(g_app->GetSpritesServer()->CreateSprite(g_gameLogic->GetConfig().CursorPath));
    const float pixelsPerUnit = m_hge->System_GetState(HGE_SCREENWIDTH) / 1024.0f;
    // A point inside the cursor's arrow when the mouse is at (200, 200).
    const int px = int(204 * pixelsPerUnit), py = int(212 * pixelsPerUnit);
    // Whether the cursor shows: the pixel with the mouse on it against the one with the mouse away.
    const auto cursorShows = [&] {
        MouseTo(200.0f, 200.0f);
        Frames(1);
        const DWORD on = EngineTesting::ReadPixel(px, py) & 0xFFFFFF;
        MouseTo(600.0f, 100.0f);
        Frames(1);
        return on != (EngineTesting::ReadPixel(px, py) & 0xFFFFFF);
    };
    ASSERT_TRUE(cursorShows());
    g_gui->PushWindow(HOST_ID, true, false);
    // Two frames a look: through the fade-in, the showing phase and the fade-out.
    for (int look = 0; look < 8 && g_gui->GetTopWindow() == still; ++look)
    {
        // The alphas change during the fades: compare only while they stand still.
        if (still->GetPopupState() == GotTrophyWnd::SHOWING)
            EXPECT_FALSE(cursorShows()) << "look " << look;
        else
            Frames(2);
    }
    FramesUntil([&] { return g_gui->GetTopWindow() != still; }, 100);
    EXPECT_TRUE(cursorShows());
}
} // namespace
