// The mouse side of the in-game screen: hover, grab, drag, release, pig poke and
// golden clicks.
#include "screens/GameFieldWnd.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/InGameWorld.h"

namespace
{
// Motion below this squared length is no motion: the mouse stays where it was.
constexpr float MIN_DRAG_SQUARED = 0.0001f;
} // namespace

bool GameFieldWnd::MouseMove(float x, float y)
{
    if (Wnd::MouseMove(x, y))
        return true;
    if (m_levelState != STATE_PLAYING)
        return true;
    const Vector2 m = Vector2::Scale(Vector2(x, y), g_app->GetScreenOptions()->GetInvScale());
    switch (m_dragState)
    {
    case DRAG_NONE:
        Hover(m);
        break;
    case DRAG_HOLDING: {
        const Vector2 d = m - m_pressPoint;
        if (d.x * d.x + d.y * d.y < MIN_DRAG_SQUARED)
            break;
        m_world->DragRings(d);
        SetGameMousePos(m_pressPoint);
        break;
    }
    case DRAG_ROTATING_BACK:
        break;
    default:
        ASSERT(0);
    }
    return false;
}

void GameFieldWnd::Hover(const Vector2& m)
{
    Fishka* f = m_world->FindFishkaAt(m);
    if (f != GetHoveredFishka())
    {
        SetHoveredFishka(f);
        if (f)
            m_world->SparkleHovered(*f);
    }
    m_world->ShowRingOver(f);
}

bool GameFieldWnd::MouseLButton(bool down)
{
    if (m_levelState != STATE_PLAYING && m_levelState != STATE_BONUS_GAME)
        return true;
    if (Wnd::MouseLButton(down))
        return true;
    if (m_levelState == STATE_PLAYING)
        OnFieldClick(down);
    else
        ClickBonusFishkas(down);
    return false;
}

void GameFieldWnd::OnFieldClick(bool down)
{
    // A release without a held ring is ignored, as after a press that grabbed nothing.
    if (down)
        OnFieldPress(GetGameMousePos());
    else if (m_dragState == DRAG_HOLDING)
        OnFieldRelease();
}

void GameFieldWnd::OnFieldPress(const Vector2& m)
{
    m_world->PokePiggieAt(m);
    Fishka* f = m_world->FindFishkaAt(m);
    if (!f)
        return;
    HideHint();
    // A golden piece is blown by any press on it while it stands, a ring held or not.
    if (m_world->BlowIfGolden(*f) || m_dragState != DRAG_NONE || !m_world->GrabRingAround(*f))
        return;
    m_dragState = DRAG_HOLDING;
    m_pressPoint = m;
    g_gui->ShowCursor(false);
}

void GameFieldWnd::OnFieldRelease()
{
    m_dragState = m_world->ReleaseRings() ? DRAG_NONE : DRAG_ROTATING_BACK;
    SetGameMousePos(m_pressPoint);
    g_gui->ShowCursor(true);
}

bool GameFieldWnd::ClickBonusFishkas(bool down)
{
    return down && m_world->CatchBonusFishkasAt(GetGameMousePos());
}
