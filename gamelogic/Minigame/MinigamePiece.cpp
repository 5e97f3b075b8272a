#include "gamelogic/Minigame/MinigamePiece.h"

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/Pointi.h"
#include "framework/SpritesServer.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Minigame/MinigameField.h"

namespace
{
// Closer than this (squared) a strip counts as being on its target already.
const float ARRIVED_DIST_SQ = 0.01f;

int StripWidth(unsigned numPieces)
{
    // Zero strips would divide by zero below.
    if (numPieces == 0 || MinigameField::MINIGAME_TEX_SIZE % numPieces != 0)
        FailAssertion("MinigamePiece", 12, "MinigameField::MINIGAME_TEX_SIZE % numPieces == 0");
    return static_cast<int>(MinigameField::MINIGAME_TEX_SIZE / numPieces);
}
} // namespace

MinigamePiece::MinigamePiece(MinigameField* field, const std::string& picturePath, unsigned numPieces, int index,
                             float z)
    : m_field(field), m_index(index), m_baseZ(z)
{
    const int width = StripWidth(numPieces);
    m_spriteId = g_app->GetSpritesServer()->CreateSprite(picturePath, Pointi(index * width, 0),
                                                         Pointi(width, MinigameField::MINIGAME_TEX_SIZE));
    const float d = ThePlayer().GetCurLevelProps().MinigamePieceVerticalDispersion;
    m_verticalOffset = Vector2(0.0f, RandomUniform(-d, d));
    SetZ(z);
}

MinigamePiece::~MinigamePiece()
{
    g_app->GetSpritesServer()->DeleteSprite(m_spriteId);
}

void MinigamePiece::FlyTo(const Vector2& target, float time)
{
    if (m_state == FLYING)
        return;
    m_target = target;
    if ((target - GetPos()).LengthSq() < ARRIVED_DIST_SQ)
    {
        // No flight to wait for: the field would count it flying for ever.
        Arrive();
        return;
    }
    m_velocity = (target - GetPos()) / time;
    m_state = FLYING;
}

void MinigamePiece::Update(float dt)
{
    if (m_state != FLYING)
        return;
    const Vector2 next = GetPos() + m_velocity * dt;
    // Arrival is watched on x, the axis every flight of the row moves along.
    if ((GetPos().x - m_target.x) * (next.x - m_target.x) <= 0.0f)
    {
        Arrive();
        return;
    }
    SetPos(next);
}

void MinigamePiece::Arrive()
{
    SetPos(m_target);
    m_state = STANDING;
    SetZ(m_baseZ);
    if (m_field)
        m_field->OnPieceArrived(this);
}

void MinigamePiece::Render()
{
    g_app->GetSpritesServer()->RenderSprite(m_spriteId, GetDisplayPos(), GetAngle(), GetScale(), GetScale(),
                                            GetAlpha());
}

void MinigamePiece::CollectPictures(std::vector<HTEXTURE>& pictures) const
{
    pictures.push_back(g_app->GetSpritesServer()->GetSpriteTexture(m_spriteId));
}
