/*
 * Runs the trophy pop-up as a timed sequence of three states: fade in, hold, fade out. Show
 * creates the picture and sets the first timer, Update counts it down and moves the state on, and
 * a click or key can end the hold early through Skip. After the last state Update pops the window,
 * and ResetState drops the picture so that the next push starts anew.
 */
#include "screens/GotTrophyWnd.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/GameGui.h"
#include "framework/Helpers.h"
#include "framework/Obj.h"
#include "framework/SoundsServer.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/NumberPattern.h"
#include "screens/DialogFrame.h"

namespace
{
// pi / 180 in single precision.
const float DEGREES_TO_RADIANS = 0.01745329238474369f;
} // namespace

// The trophy may shrink to nothing at the end.
GotTrophyWnd::GotTrophyWnd()
    : Wnd("GotTrophyWnd", false), m_raysSpeed(Keys().TurnSpeed("RaysRotSpeed") * DEGREES_TO_RADIANS),
      m_trophyPos(Keys().Pos("TrophyPos")), m_trophyInitScale(Keys().Scale("TrophyInitScale")),
      m_trophyFinalScale(Keys().Float("TrophyFinalScale", 0.0f, MAX_DRAW_SCALE)),
      m_appearTime(Keys().Duration("AppearTime")), m_lifeTime(Keys().Duration("LifeTime")),
      m_disappearTime(Keys().Duration("DisappearTime")),
      m_sound(g_app->GetSoundsServer()->LoadSound("congratulations.ogg"))
{
    const GameLogicConfig& config = GameCfg();
    // Picture numbers start at 1 while trophy types start at 0.
    CheckNumberedPictures(config.TrophyImgPattern, 1, TROPHY_NUM_TYPES, "config.cfg TrophyImgPattern",
                          PICTURE_PATH_BUFFER);
    AddDimmer(*this);
    m_sunlight = new StaticSpriteObj(Keys().Picture("Sunlight"), Keys().Pos("SunPos"));
    // Between the rays at 1 and the trophy at 2, the higher value is drawn in front.
    m_sunlight->SetZ(1.0f);
    m_sunlight->SetScale(2.0f);
    AddObj(m_sunlight);
}

GotTrophyWnd::~GotTrophyWnd() = default;

void GotTrophyWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    // The picture still exists when a window above has closed, so the running state and timer are
    // kept.
    if (from && m_trophy)
        return;
    m_trophy = new StaticSpriteObj(GameCfg().GetTrophyImgPath(m_trophyType), m_trophyPos);
    m_trophy->SetScale(m_trophyInitScale);
    m_trophy->SetZ(2.0f);
    AddObj(m_trophy);
    m_timer = m_appearTime;
    m_state = APPEARING;
    SetObjectsAlpha(0.0f, true);
    g_gui->ShowCursor(false);
    g_app->GetSoundsServer()->PlaySound(m_sound, false, true, 1.0f);
}

void GotTrophyWnd::Update(float dt)
{
    Wnd::Update(dt);
    m_sunlight->SetAngle(m_sunlight->GetAngle() + m_raysSpeed * dt);
    m_timer -= dt;
    switch (m_state)
    {
    case APPEARING:
        if (m_timer >= 0.0f)
        {
            // The timer runs down while alpha rises: with an appear time of 0.5 and 0.2 left,
            // alpha is 1 - 0.4 = 0.6.
            SetObjectsAlpha(1.0f - m_timer / m_appearTime, true);
            break;
        }
        m_state = SHOWING;
        m_timer = m_lifeTime;
        // The last fade step usually stops short of full alpha, so it is set exactly here.
        SetObjectsAlpha(1.0f, true);
        break;
    case SHOWING:
        if (m_timer < 0.0f)
            Skip();
        break;
    case DISAPPEARING:
        if (m_timer >= 0.0f)
        {
            // Falls from 1 to 0, so the scale moves from the initial to the final one while the
            // same value serves as alpha.
            const float t = m_timer / m_disappearTime;
            m_trophy->SetScale(Lerp(m_trophyFinalScale, m_trophyInitScale, t));
            SetObjectsAlpha(t, true);
            break;
        }
        g_gui->PopWindow(id);
        break;
    default:
        ASSERT(0);
    }
}

// Serves both the end of the hold and an early click or key. Callers check for SHOWING first,
// since a call during the fade-out would restart its timer.
void GotTrophyWnd::Skip()
{
    m_state = DISAPPEARING;
    m_timer = m_disappearTime;
}

bool GotTrophyWnd::MouseLButton(bool down)
{
    Wnd::MouseLButton(down);
    if (down && m_state == SHOWING)
        Skip();
    // Reports the click as handled in every state, even when it skips nothing.
    return true;
}

bool GotTrophyWnd::MouseRButton(bool down)
{
    if (down && m_state == SHOWING)
        Skip();
    return true;
}

bool GotTrophyWnd::KeyClick(int key, int chr)
{
    Wnd::KeyClick(key, chr);
    if (m_state == SHOWING)
        Skip();
    return true;
}

void GotTrophyWnd::ResetState()
{
    g_gui->ShowCursor(true);
    if (m_trophy)
        m_trophy->Kill();
    // Show tests this pointer to tell a running pop-up from a new one, so it must not outlive the
    // picture.
    m_trophy = nullptr;
    Wnd::ResetState();
}

void GotTrophyWnd::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    Wnd::CollectPictures(pictures);
    for (int type = 0; type < TROPHY_NUM_TYPES; ++type)
        pictures.push_back(g_app->GetSpritesServer()->GetTexture(GameCfg().GetTrophyImgPath(type)));
}
