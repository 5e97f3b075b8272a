// The mouse side of the in-game screen: hover, grab, drag, release, pig poke and
// golden clicks.
#include "screens/GameFieldWnd.h"

#include "framework/Application.h"
#include "base/FormattedException.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/Field.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/InGameWorld.h"
#include "gamelogic/PlayerRotator.h"

namespace
{
// Motion below this squared length is no motion: the mouse stays where it was.
constexpr float MIN_DRAG_SQUARED = 0.0001f;
} // namespace

bool GameFieldWnd::MouseMove(float x, float y)
{
    // The window's controls see the motion first. Outside play it then counts as handled, so no
    // piece is hovered and no ring turns.
    if (Wnd::MouseMove(x, y))
        return true;
    if (m_levelState != STATE_PLAYING)
        return true;
    // In a window half the size of the design screen the inverse scale is 2, and pixel (400, 300)
    // becomes (800, 600).
    const Vector2 m = Vector2::Scale(Vector2(x, y), g_app->GetScreenOptions()->GetInvScale());
    switch (m_dragState)
    {
    case DRAG_NONE:
        Hover(m);
        break;
    case DRAG_HOLDING: {
        // The cursor is put back to the press point after each step, so d is the motion since the
        // last step and not the whole drag. Putting it back can raise a move event of its own,
        // which the threshold drops: its length would have to reach 0.01 units to count.
        const Vector2 d = m - m_pressPoint;
        if (d.x * d.x + d.y * d.y < MIN_DRAG_SQUARED)
            break;
        m_world->GetCursorRotator().OnMouseMove(d);
        m_world->GetMainRotator().OnMouseMove(d);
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
    PlayerRotator& cursor = m_world->GetCursorRotator();
    Fishka* f = m_world->FindFishkaAt(m);
    // The sparkle comes only when the hovered piece changes. The ring test below runs on each
    // move, since the board may have come to rest while the mouse stayed on the same piece.
    if (f != GetHoveredFishka())
    {
        SetHoveredFishka(f);
        if (!f)
        {
            cursor.Detach(false);
            return;
        }
        m_world->SparkleHovered(*f);
    }
    const Field& field = m_world->GetField();
    // OnFieldPress makes the same demands, so the ring shows only where a press could grab it.
    if (f && field.IsValidCell(field.GetCellAt(f->GetPos(), Field::CELL_RADIUS)) && field.IsIdle() &&
        f->GetCode() != ELEM_GOLDEN)
    {
        cursor.SetAngle(0.0f);
        cursor.SetPos(f->GetPos());
        cursor.Show();
        return;
    }
    cursor.Detach(false);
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
    // The poke comes before the piece lookup, so that a press beside all pieces still reaches it.
    m_world->PokePiggieAt(m);
    Fishka* f = m_world->FindFishkaAt(m);
    if (!f)
        return;
    HideHint();
    const Field& field = m_world->GetField();
    const Pointi c = field.GetCellAt(f->GetPos(), Field::CELL_RADIUS);
    if (m_dragState != DRAG_NONE || !field.IsValidCell(c) || !field.IsIdle() || f->GetCode() == ELEM_GOLDEN)
    {
        // A golden piece is blown by any press on it while it stands.
        if (f->GetCode() == ELEM_GOLDEN)
            f->OnClicked();
        return;
    }
    // Attach can refuse. Nothing but the hint has changed by then, so leaving here needs no
    // undoing.
    if (!m_world->GetCursorRotator().Attach(f->GetPos()))
        return;
    m_world->InvalidateIdle();
    f->OnClicked();
    m_world->ReorderZAroundCell(c);
    PlayerRotator& main = m_world->GetMainRotator();
    // The main ring joins the turn only if it is shown; MouseMove then feeds both rings the same
    // motion.
    if (main.IsShown())
        main.Attach(main.GetPos());
    m_dragState = DRAG_HOLDING;
    m_pressPoint = m;
    g_gui->ShowCursor(false);
}

void GameFieldWnd::OnFieldRelease()
{
    PlayerRotator& cursor = m_world->GetCursorRotator();
    PlayerRotator& main = m_world->GetMainRotator();
    // Both rings must be tried. With the calls written straight into the condition, a success of
    // the first would skip the second.
    const bool a = cursor.TryRelease();
    const bool b = main.TryRelease();
    if (a || b)
    {
        m_world->DetachRotators(true);
        m_dragState = DRAG_NONE;
    }
    else
    {
        cursor.RotateBack();
        main.RotateBack();
        // Update sets DRAG_NONE once the cursor ring has detached, and until then no new grab is
        // taken.
        m_dragState = DRAG_ROTATING_BACK;
    }
    // The cursor is moved before it is shown, so it reappears where the press began.
    SetGameMousePos(m_pressPoint);
    g_gui->ShowCursor(true);
}

bool GameFieldWnd::ClickBonusFishkas(bool down)
{
    return down && m_world->CatchBonusFishkasAt(GetGameMousePos());
}
