/*
 * Plays the pig's animations and sounds as a small state machine. Changes of state go through
 * SetState, which first hands the state on to the back part and then starts the row and sound for
 * itself. Arrivals are counted towards a cheer, and Update brings a finished cheer or squeal back
 * to idle.
 */
#include "gamelogic/Piggie.h"

#include "base/FormattedException.h"
#include "framework/AnimationsServer.h"
#include "framework/Application.h"
#include "framework/SoundsServer.h"
#include "gamelogic/GameLogic.h"
#include "platform/hgeanim.h"

Piggie* g_piggie = nullptr;

namespace
{
const float FRONT_Z = 20.0f;
const float BACK_Z = 14.0f;

SoundsServer* Sounds()
{
    return g_app->GetSoundsServer();
}
} // namespace

Piggie::Piggie(Piggie* child) : m_child(child), m_pokeSound(child ? Sounds()->LoadSound("pig_push.ogg", true) : -1)
{
    m_animation.SetOwner(this);
    m_animation.SetModel(0, ModelName());
    m_animation.SetAnimation(0, STATE_IDLE, true);
    SetZ(child ? FRONT_Z : BACK_Z);
}

void Piggie::OnFishkaArrived(bool force)
{
    ++m_arrivalCounter;
    // SetState clears the count, so with a goal of 5 the fifth arrival since the last change
    // cheers. Arrivals during a cheer are dropped from the count when it ends.
    if (m_arrivalCounter == GameCfg().NumFishkaForBingo || force)
        SetState(STATE_BINGO);
}

bool Piggie::IsUnder(const Vector2& p) const
{
    return (p - GetPos()).Length() < GameCfg().PiggieRadius * GetScale();
}

void Piggie::Poke()
{
    SetState(STATE_POKE);
}

void Piggie::StartLoop()
{
    SetState(STATE_LOOP);
}

void Piggie::SetIdle()
{
    SetState(STATE_IDLE);
}

void Piggie::Update(float dt)
{
    Obj::Update(dt);
    m_animation.Update(dt);
    if ((m_state == STATE_BINGO || m_state == STATE_POKE) && !m_animation.IsAnimationPlaying(0))
        SetState(STATE_IDLE);
}

void Piggie::Render()
{
    m_animation.Render(GetPos(), GetAngle(), GetScale(), GetAlpha());
}

// Each state plays the model's row of its own number.
void Piggie::SetState(int state)
{
    // Passed on before the test below, so a back part that has already gone idle follows even when
    // this part's state stays the same.
    if (m_child)
        m_child->SetState(state);
    if (state == m_state)
        return;
    m_state = state;
    m_arrivalCounter = 0;
    switch (state)
    {
    case STATE_IDLE:
        Sounds()->StopSound(m_loopSound);
        m_animation.SetAnimation(0, state, true);
        break;
    case STATE_BINGO:
        Sounds()->PlaySound(m_bingoSound, false, true, 1.0f);
        m_animation.SetAnimation(0, state, false);
        break;
    case STATE_POKE:
        Sounds()->PlaySound(m_pokeSound, false, true, 1.0f);
        m_animation.SetAnimation(0, state, false);
        break;
    case STATE_LOOP:
        m_animation.SetAnimation(0, state, true);
        Sounds()->PlaySound(m_loopSound, true, true, 1.0f);
        break;
    default:
        ASSERT(0);
    }
}

const char* Piggie::ModelName() const
{
    return m_child ? FRONT_MODEL : BACK_MODEL;
}

void Piggie::SetRows(std::vector<int> rows)
{
    // Copied to the back part first: after the move below, rows can no longer be relied on.
    if (m_child)
        m_child->SetRows(rows);
    m_rows = std::move(rows);
}

void Piggie::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    const AnimatedModel* model = g_app->GetAnimatedModelsServer()->GetModel(ModelName());
    // The unsigned cast turns a negative row into a huge one, so one comparison drops rows outside
    // the model at both ends.
    for (int row : m_rows)
        if (model && unsigned(row) < model->GetNumAnimations())
            pictures.push_back(model->GetAnimation(unsigned(row))->GetTexture());
}
