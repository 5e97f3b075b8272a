// The minigame's model: the level's picture cut into vertical strips lying side
// by side in a row, shuffled. Two strips swap places by flying; the slot table
// says which strip lies in which slot once they have landed. When every strip
// is in its own slot the gaps close and the row shows the whole picture.
// The strips are scene objects of the screen's container; the field never
// deletes them.
#pragma once

#include <vector>

#include "framework/Vector2.h"

class MinigamePiece;
class ObjContainer;

class MinigameField
{
public:
    enum FieldState
    {
        IDLE = 0,
        SWAPPING = 1,
        FLYING_TO_COMPLETE = 2,
        COMPLETE = 3,
    };

    // The side of the square picture, in pixels.
    static constexpr unsigned MINIGAME_TEX_SIZE = 512;
    // The slot table's size: strip counts from here up are refused.
    static constexpr unsigned MAX_PIECES = 100;

    // Strips live in the container; the two strips of a swap fly at layers zLeft and zRight.
    MinigameField(ObjContainer* container, float zLeft, float zRight);
    // The slots alone, with no strips to show them: the order, the layout, the completion.
    explicit MinigameField(unsigned numPieces);

    // A new row of n strips in order; n must be even, divide the picture evenly, and lie in 2..99.
    void SetNumPieces(unsigned n);
    unsigned GetNumPieces() const { return m_numPieces; }
    // Any order but the solved one.
    void Shuffle();
    // One strip object of the current level's "MinigamePicture" per slot, at the slot's centre.
    void CreatePieces(float z);
    // Centre of the row, design coordinates.
    void SetCenter(const Vector2& center) { m_center = center; }
    const Vector2& GetCenter() const { return m_center; }
    // The strip index lying in the slot.
    int GetNumPiece(unsigned slot) const;
    // Exchanges two entries of the slot table, moving no strip.
    void SwapPieces(unsigned slotA, unsigned slotB);

    // A zero scale (squared length below 0.001) stands for the current inverse screen scale.
    // Centre of the slot.
    Vector2 GetPosForPiecePos(unsigned slot, const Vector2& scale) const;
    // The slot whose pitch (gaps included) holds the point, or -1.
    int GetPiecePosAtPoint(const Vector2& point, const Vector2& scale) const;
    // Half the empty space between two strips: none once the row closes.
    float GetPieceGap(Vector2 scale) const;

    // The standing strip of this field at the slot's centre, or null.
    MinigamePiece* FindPieceAtSlot(int slot) const;
    // The strips at the two slots fly to each other's place; nothing when one is missing.
    void StartSwap(int slotA, int slotB);
    // A strip's flight has ended (null: the closing flight is due without one).
    void OnPieceArrived(MinigamePiece* piece);

    // Every strip lies in its own slot.
    bool IsSolved() const;
    bool IsIdle() const { return m_fieldState == IDLE; }
    bool IsComplete() const { return m_fieldState == COMPLETE; }
    int GetState() const { return m_fieldState; }
    int GetNumFlyingPieces() const { return m_numFlyingPieces; }
    // After the screen scale changed, puts each standing strip at the centre of its slot under the new scale.
    void Relayout(const Vector2& oldScale, const Vector2& newScale);
    // The solved order at once, and the closing flight.
    void Solve();

private:
    // The strips of this field still alive, oldest first.
    std::vector<MinigamePiece*> Pieces() const;
    void StartClosingFlight();

    int m_fieldState = IDLE;
    ObjContainer* m_container = nullptr;
    float m_zLeft = 0.0f;
    float m_zRight = 0.0f;
    int m_slots[MAX_PIECES] = {};
    unsigned m_numPieces = 0;
    int m_pieceWidth = 0;
    Vector2 m_center = ZERO_VECTOR;
    int m_numFlyingPieces = 0;
};
