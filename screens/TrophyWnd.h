// One trophy's picture, large, on the large panel. The game does not open it
// yet; it stands ready for a trophy to be looked at alone.
#pragma once

#include "screens/RecordWnd.h"

class StaticSpriteObj;

class TrophyWnd : public RecordWnd
{
public:
    // Reads the "TrophyWnd" section; makes the frame.
    TrophyWnd();
    ~TrophyWnd() override;

    // Shows the picture of a trophy type (0-based); it stays after the window closes.
    // Throws std::out_of_range for a type that is none.
    void SetTrophy(int trophyType);

    StaticSpriteObj* GetTrophyImage() const { return m_trophyImage; }

private:
    float m_imageScale;
    StaticSpriteObj* m_trophyImage = nullptr;
};
