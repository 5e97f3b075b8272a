/*
 * Runs a picture puzzle whose strips stand in a row of slots; m_slots tells for each slot the
 * number of the strip in it, and the row is solved when every strip has the number of its slot.
 * StartSwap sends two strips flying, and each reports to OnPieceArrived, which updates the table.
 * The last arrival either returns the field to IDLE or starts the closing flight, whose own last
 * arrival makes it COMPLETE. GetPosForPiecePos and GetPiecePosAtPoint convert between slots and
 * screen positions, using a gap that depends on the state.
 */
#include "gamelogic/Minigame/MinigameField.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Helpers.h"
#include "framework/Log.h"
#include "framework/ObjContainer.h"
#include "framework/ScreenOptions.h"
#include "gamelogic/GameLogic.h"
#include "gamelogic/Minigame/MinigamePiece.h"

namespace
{
const unsigned DEFAULT_NUM_PIECES = 16;
// Half the picture's height: a point further above or below the row hits no slot.
const float HALF_HEIGHT = MinigameField::MINIGAME_TEX_SIZE / 2.0f;
// Within this of a slot's centre (x) a strip stands in that slot.
const float SLOT_TOLERANCE = 0.01f;

// A scale of (nearly) zero stands for the screen's present one, which is why most callers pass
// ZERO_VECTOR. Relayout passes real scales, as it deals with two layouts at once.
Vector2 ResolveScale(const Vector2& scale)
{
    return scale.LengthSq() < 0.001f ? g_app->GetScreenOptions()->GetInvScale() : scale;
}
} // namespace

MinigameField::MinigameField(ObjContainer* container, float zLeft, float zRight)
    : m_container(container), m_zLeft(zLeft), m_zRight(zRight)
{
    SetNumPieces(DEFAULT_NUM_PIECES);
}

// A field of slots alone: without a container Pieces() is empty, and a solved row becomes COMPLETE
// without any flight.
MinigameField::MinigameField(unsigned numPieces)
{
    SetNumPieces(numPieces);
}

void MinigameField::SetNumPieces(unsigned n)
{
    if (!(n % 2 == 0))
        FailAssertion("MinigameField", 47, "numPieces % 2 == 0");
    // Zero would pass both checks below only by dividing by it.
    if (n == 0)
        throw std::out_of_range("MinigameField::SetNumPieces(): numPieces out of range");
    // Dividing by twice the count makes the strip's width even, so half of it, used to place the
    // centres, is a whole number too.
    if (!(MINIGAME_TEX_SIZE % (n * 2) == 0))
        FailAssertion("MinigameField", 49, "MINIGAME_TEX_SIZE % ( numPieces * 2 ) == 0");
    if (n >= MAX_PIECES)
        throw std::out_of_range("MinigameField::SetNumPieces(): numPieces out of range");
    m_numPieces = n;
    // Each strip starts in its own slot, so the row is in solved order until Shuffle mixes it.
    for (unsigned slot = 0; slot < n; ++slot)
        m_slots[slot] = static_cast<int>(slot);
    m_pieceWidth = static_cast<int>(MINIGAME_TEX_SIZE / n);
    m_fieldState = IDLE;
    m_numFlyingPieces = 0;
}

// Call it before CreatePieces: it changes only the table and moves no strip that already exists.
void MinigameField::Shuffle()
{
    std::vector<int> pool;
    // Drawn again while the result is the solved row. This can end because SetNumPieces leaves at
    // least two strips.
    do
    {
        pool.clear();
        for (unsigned slot = 0; slot < m_numPieces; ++slot)
            pool.push_back(static_cast<int>(slot));
        for (unsigned k = 0; k < m_numPieces; ++k)
        {
            // Draws a free slot for strip k. With the pool 0 1 2 3 and j = 1, slot 1 gets strip 0;
            // the last entry takes the drawn one's place and the pool is 0 3 2, so no slot is
            // drawn twice.
            const unsigned j = IntRandom(static_cast<unsigned>(pool.size()));
            m_slots[pool[j]] = static_cast<int>(k);
            std::swap(pool[j], pool.back());
            pool.pop_back();
        }
    } while (IsSolved());
    m_fieldState = IDLE;
}

void MinigameField::CreatePieces(float z)
{
    ASSERT(m_container);
    const std::string& picture = ThePlayer().GetCurLevelProps().MinigamePicture;
    for (unsigned slot = 0; slot < m_numPieces; ++slot)
    {
        auto* piece = new MinigamePiece(this, picture, m_numPieces, m_slots[slot], z);
        piece->SetPos(GetPosForPiecePos(slot, ZERO_VECTOR));
        m_container->AddObj(piece);
    }
}

int MinigameField::GetNumPiece(unsigned slot) const
{
    if (slot >= m_numPieces)
        throw std::out_of_range("MinigameField::GetNumPiece(): pos out of range");
    return m_slots[slot];
}

// Exchanges the table entries only; no strip flies and the solved test is not made. StartSwap is
// the visible move.
void MinigameField::SwapPieces(unsigned slotA, unsigned slotB)
{
    if (slotA >= m_numPieces)
        throw std::out_of_range("MinigameField::SwapPieces(): piecePos1 out of range");
    if (slotB >= m_numPieces)
        throw std::out_of_range("MinigameField::SwapPieces(): piecePos2 out of range");
    std::swap(m_slots[slotA], m_slots[slotB]);
}

float MinigameField::GetPieceGap(Vector2 scale) const
{
    // The closed row has no gaps, so the state must be set before positions for it are computed.
    if (m_fieldState == FLYING_TO_COMPLETE || m_fieldState == COMPLETE)
        return 0.0f;
    return GameCfg().MinigamePieceDist * ResolveScale(scale).x;
}

Vector2 MinigameField::GetPosForPiecePos(unsigned slot, const Vector2& scale) const
{
    if (slot >= m_numPieces)
    {
        LOG("MF error: piecepos = %d, num pieces = %d", static_cast<int>(slot), static_cast<int>(m_numPieces));
        throw std::out_of_range("MinigameField::GetPosForPiecePos(): piecePos out of range");
    }
    const float w = static_cast<float>(m_pieceWidth);
    const float g = GetPieceGap(scale);
    // Signed: the slots left of the centre count negative.
    const int k = static_cast<int>(slot) - static_cast<int>(m_numPieces / 2) + 1;
    // With 4 strips of width 64, a gap of 3 and the centre at 400, the pitch is 70 and k runs from
    // -1 to 2: the centres are 295, 365, 435 and 505, even on both sides of 400.
    return Vector2(m_center.x - (w / 2.0f + g) + (w + 2.0f * g) * static_cast<float>(k), m_center.y);
}

int MinigameField::GetPiecePosAtPoint(const Vector2& point, const Vector2& scale) const
{
    if (point.y < m_center.y - HALF_HEIGHT || point.y > m_center.y + HALF_HEIGHT)
        return -1;
    // A slot owns the gap on either side of its strip, so a point between two strips still hits
    // one of them. In the example above the row starts at 260, and x = 335 gives 75 / 70, slot 1.
    const float pitch = static_cast<float>(m_pieceWidth) + 2.0f * GetPieceGap(scale);
    const float left = GetPosForPiecePos(0, scale).x - pitch / 2.0f;
    // Needed because trunc rounds towards zero: a point slightly left of the row would otherwise
    // count as slot 0.
    if (!(point.x >= left + 0.0001f))
        return -1;
    const float s = std::trunc((point.x - left) / pitch);
    return s >= static_cast<float>(m_numPieces) ? -1 : static_cast<int>(s);
}

// Collected anew from the container on each call, skipping dead strips and those of another field.
std::vector<MinigamePiece*> MinigameField::Pieces() const
{
    std::vector<MinigamePiece*> pieces;
    if (!m_container)
        return pieces;
    for (Obj* o : *m_container)
        if (auto* piece = dynamic_cast<MinigamePiece*>(o); piece && piece->IsAlive() && piece->GetField() == this)
            pieces.push_back(piece);
    return pieces;
}

// Searches by where the strips stand, not by the table, and takes only a resting one. A slot of -1
// turns into a huge unsigned number, for which GetPosForPiecePos throws.
MinigamePiece* MinigameField::FindPieceAtSlot(int slot) const
{
    const float x = GetPosForPiecePos(static_cast<unsigned>(slot), ZERO_VECTOR).x;
    for (MinigamePiece* piece : Pieces())
        if (piece->IsIdle() && std::fabs(piece->GetPos().x - x) <= SLOT_TOLERANCE)
            return piece;
    return nullptr;
}

void MinigameField::StartSwap(int slotA, int slotB)
{
    MinigamePiece* a = FindPieceAtSlot(slotA);
    MinigamePiece* b = FindPieceAtSlot(slotB);
    if (!a || !b || a == b)
        return;
    // Now a is the left strip whatever the order of the arguments, so each gets the depth meant
    // for its side.
    if (b->GetPos().x < a->GetPos().x)
        std::swap(a, b);
    a->SetZ(m_zLeft);
    b->SetZ(m_zRight);
    // Counted before they start: a strip that needs no flight arrives inside FlyTo.
    m_numFlyingPieces = 2;
    m_fieldState = SWAPPING;
    // Saved first, since a may already have moved when b is given its target.
    const Vector2 posA = a->GetPos();
    a->FlyTo(b->GetPos(), GameCfg().MinigamePieceSwapTime);
    b->FlyTo(posA, GameCfg().MinigamePieceSwapTime);
}

// A null piece means that no strip landed and only the solved test is wanted; Solve calls it so.
void MinigameField::OnPieceArrived(MinigamePiece* piece)
{
    if (piece)
    {
        if (!(m_fieldState == SWAPPING || m_fieldState == FLYING_TO_COMPLETE))
            FailAssertion("MinigameField", 227, "m_fieldState == SWAPPING || m_fieldState == FLYING_TO_COMPLETE");
        const int slot = GetPiecePosAtPoint(piece->GetPos(), ZERO_VECTOR);
        // A miss gives -1, which the cast turns into a huge number, so this one test covers both
        // ends.
        if (!(static_cast<size_t>(slot) < m_numPieces))
            FailAssertion("MinigameField", 230, "( size_t )piecePos < m_numPieces");
        // Between the two arrivals of a swap the table holds one strip twice: 0 1 becomes 0 0,
        // then 1 0. Hence the solved test waits until no strip is flying.
        m_slots[slot] = piece->GetIndex();
        --m_numFlyingPieces;
    }
    if (!(m_numFlyingPieces >= 0))
        FailAssertion("MinigameField", 236, "m_numFlyingPieces >= 0");
    if (m_numFlyingPieces > 0)
        return;
    if (m_fieldState == SWAPPING || !piece)
    {
        if (IsSolved())
            StartClosingFlight();
        else
            m_fieldState = IDLE;
    }
    else if (m_fieldState == FLYING_TO_COMPLETE)
        m_fieldState = COMPLETE;
}

// Each strip flies to its own slot of the closed row, its offset taken off so
// that it is drawn exactly on the row.
void MinigameField::StartClosingFlight()
{
    // Set before the targets are computed, so that GetPieceGap returns 0 for them.
    m_fieldState = FLYING_TO_COMPLETE;
    const std::vector<MinigamePiece*> pieces = Pieces();
    // All counted before any starts: strips already in place arrive inside FlyTo.
    m_numFlyingPieces = static_cast<int>(pieces.size());
    // With no strips there is no arrival to finish the flight, so it is finished here.
    if (pieces.empty())
        m_fieldState = COMPLETE;
    for (MinigamePiece* piece : pieces)
    {
        const Vector2 target =
            GetPosForPiecePos(static_cast<unsigned>(piece->GetIndex()), ZERO_VECTOR) - piece->GetVerticalOffset();
        piece->FlyTo(target, GameCfg().MinigamePieceFlyToCompleteTime);
    }
}

bool MinigameField::IsSolved() const
{
    for (unsigned slot = 0; slot < m_numPieces; ++slot)
        if (m_slots[slot] != static_cast<int>(slot))
            return false;
    return true;
}

void MinigameField::Relayout(const Vector2& oldScale, const Vector2& newScale)
{
    // While strips fly their targets belong to the old layout; the screen relayouts only at rest.
    if (m_fieldState != IDLE)
        return;
    for (MinigamePiece* piece : Pieces())
    {
        // The strips still stand by the old layout, so their slots are looked up with the old
        // scale. One that hits no slot stays where it is.
        const int slot = GetPiecePosAtPoint(piece->GetPos(), oldScale);
        if (slot >= 0)
            piece->SetPos(GetPosForPiecePos(static_cast<unsigned>(slot), newScale));
    }
}

void MinigameField::Solve()
{
    // Strips in flight would write their slots over the solved table when they land.
    if (m_numFlyingPieces > 0)
        return;
    for (unsigned slot = 0; slot < m_numPieces; ++slot)
        m_slots[slot] = static_cast<int>(slot);
    // Starts the closing flight, which sends each strip to its slot by its own number, so the
    // strips catch up with the table just written.
    OnPieceArrived(nullptr);
}
