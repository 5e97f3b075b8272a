// One vertical strip of the minigame's picture: drawn shifted up or down by its
// own random offset, it flies in a straight line when its field moves it and
// tells the field when it has arrived. The screen's selection highlight is a
// strip of the highlighted picture that belongs to no field.
#pragma once

#include <string>

#include "framework/Obj.h"
#include "framework/Vector2.h"

class MinigameField;

class MinigamePiece : public Obj
{
public:
    enum State
    {
        STANDING = 0,
        FLYING = 1,
    };

    // Strip index of a picture cut into numPieces strips, at draw layer z; field may be null.
    // Its vertical offset is drawn from the current level's "MinigamePieceVerticalDispersion".
    MinigamePiece(MinigameField* field, const std::string& picturePath, unsigned numPieces, int index, float z);
    ~MinigamePiece() override;

    // The flight.
    void Update(float dt) override;
    // The strip at its display position.
    void Render() override;
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // Flies straight to the target over time seconds; a strip already there arrives at once.
    // Nothing while the strip flies.
    void FlyTo(const Vector2& target, float time);
    bool IsIdle() const { return m_state == STANDING; }
    int GetIndex() const { return m_index; }
    MinigameField* GetField() const { return m_field; }
    // Where it is drawn: its position plus its vertical offset.
    Vector2 GetDisplayPos() const { return GetPos() + m_verticalOffset; }
    const Vector2& GetVerticalOffset() const { return m_verticalOffset; }

private:
    // Stands on the target, back on its own layer, and tells the field.
    void Arrive();

    int m_state = STANDING;
    MinigameField* m_field;
    int m_index;
    int m_spriteId;
    float m_baseZ; // the layer between flights; a swap lifts its strips above the others
    Vector2 m_verticalOffset;
    Vector2 m_target = ZERO_VECTOR;
    Vector2 m_velocity = ZERO_VECTOR; // per second
};
