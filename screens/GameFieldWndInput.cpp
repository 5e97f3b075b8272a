// The mouse side of the in-game screen: hover, grab, drag, release, pig poke and
// golden clicks.
#include "screens/GameFieldWnd.h"

#include <algorithm>

#include "framework/Application.h"
#include "base/FormattedException.h"
#include "framework/GameGui.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/BonusGame1Field.h"
#include "gamelogic/Field.h"
#include "gamelogic/Fishka.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Piggie.h"
#include "gamelogic/PlayerRotator.h"

namespace
{
// Motion below this squared length is no motion: the mouse stays where it was.
constexpr float MIN_DRAG_SQUARED = 0.0001f;

bool CompareZ(const Fishka* a, const Fishka* b)
{
    return a->GetZ() < b->GetZ();
}

void AssignZ(const std::vector<Fishka*>& pieces, float base)
{
    const float n = static_cast<float>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i]->SetZ(base + static_cast<float>(i) / n);
}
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
        g_cursorRotator->OnMouseMove(d);
        g_mainRotator->OnMouseMove(d);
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
    Fishka* f = FindFishkaAt(m);
    if (f != GetHoveredFishka())
    {
        SetHoveredFishka(f);
        if (!f)
        {
            g_cursorRotator->Detach(false);
            return;
        }
        f->ShowBlesk();
        m_bleskTimer = GameCfg().TimeoutBetweenFishkaBlesk;
    }
    if (f && m_field->IsValidCell(m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS)) && m_field->IsIdle() &&
        f->GetCode() != ELEM_GOLDEN)
    {
        g_cursorRotator->SetAngle(0.0f);
        g_cursorRotator->SetPos(f->GetPos());
        g_cursorRotator->Show();
        return;
    }
    g_cursorRotator->Detach(false);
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
    if (down)
        OnFieldPress(GetGameMousePos());
    else if (m_dragState == DRAG_HOLDING)
        OnFieldRelease();
}

void GameFieldWnd::OnFieldPress(const Vector2& m)
{
    if ((m - m_piggiePos).Length() < GameCfg().PiggieRadius * m_piggieScale)
        g_piggie->Poke();
    Fishka* f = FindFishkaAt(m);
    if (!f)
        return;
    HideHint();
    const Pointi c = m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS);
    if (m_dragState != DRAG_NONE || !m_field->IsValidCell(c) || !m_field->IsIdle() || f->GetCode() == ELEM_GOLDEN)
    {
        // A golden piece is blown by any press on it while it stands.
        if (f->GetCode() == ELEM_GOLDEN)
            f->OnClicked();
        return;
    }
    if (!g_cursorRotator->Attach(f->GetPos()))
        return;
    m_allIdleDirty = true;
    f->OnClicked();
    ReorderZAroundCell(c);
    if (g_mainRotator->IsShown())
        g_mainRotator->Attach(g_mainRotator->GetPos());
    m_dragState = DRAG_HOLDING;
    m_pressPoint = m;
    g_gui->ShowCursor(false);
}

void GameFieldWnd::OnFieldRelease()
{
    const bool a = g_cursorRotator->TryRelease();
    const bool b = g_mainRotator->TryRelease();
    if (a || b)
    {
        g_cursorRotator->Detach(true);
        g_mainRotator->Detach(true);
        m_dragState = DRAG_NONE;
    }
    else
    {
        g_cursorRotator->RotateBack();
        g_mainRotator->RotateBack();
        m_dragState = DRAG_ROTATING_BACK;
    }
    SetGameMousePos(m_pressPoint);
    g_gui->ShowCursor(true);
}

Fishka* GameFieldWnd::FindFishkaAt(const Vector2& p)
{
    m_candidates.clear();
    const float radius = GameCfg().FieldCellSize * 0.5f;
    for (Obj* o : GetObjContainer())
    {
        auto* f = dynamic_cast<Fishka*>(o);
        if (f && f->IsAlive() && f->GetMoveState() == Fishka::STANDING && (f->GetPos() - p).Length() < radius)
            m_candidates.push_back(f);
    }
    if (m_candidates.empty())
        return nullptr;
    // The first of the highest: max_element keeps the earliest of equal ones.
    return *std::max_element(m_candidates.begin(), m_candidates.end(), CompareZ);
}

void GameFieldWnd::ReorderZAroundCell(const Pointi& cell)
{
    m_nearFishkas.clear();
    m_farFishkas.clear();
    for (Obj* o : GetObjContainer())
    {
        auto* f = dynamic_cast<Fishka*>(o);
        if (!f || !f->IsAlive())
            continue;
        if (HexDistance(cell, m_field->GetCellAt(f->GetPos(), Field::CELL_RADIUS)) <= 1)
        {
            f->SetZAroundCell(cell);
            m_nearFishkas.push_back(f);
        }
        else
            m_farFishkas.push_back(f);
    }
    std::stable_sort(m_farFishkas.begin(), m_farFishkas.end(), CompareZ);
    std::stable_sort(m_nearFishkas.begin(), m_nearFishkas.end(), CompareZ);
    AssignZ(m_farFishkas, 1.0f);
    AssignZ(m_nearFishkas, 3.0f);
}

bool GameFieldWnd::ClickBonusFishkas(bool down)
{
    const Vector2 m = GetGameMousePos();
    if (!down || !GameCfg().BonusGame1FieldBounds.Contains(m))
        return false;
    return BonusGame1Field::ClickFishkas(GetObjContainer(), m) > 0;
}
