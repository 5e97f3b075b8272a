// The trophy cabinet, opened from the main menu: a socket for each of the seven
// trophies, with the picture of each one the player has gained.
#pragma once

#include <array>

#include "framework/Vector2.h"
#include "gamelogic/Player.h"
#include "screens/RecordWnd.h"

class StaticSpriteObj;

class TrophiesWnd : public RecordWnd
{
public:
    // Reads the "TrophiesWnd" section, the sockets' places too; makes the frame.
    TrophiesWnd();
    ~TrophiesWnd() override;

    // A fresh push puts up the gained trophies; shown again, they stay.
    void Show(Wnd* from) override;
    // Takes the trophies down.
    void ResetState() override;

    // What tests look at: the shown picture of a trophy type, null when not gained.
    StaticSpriteObj* GetTrophyPicture(int trophyType) const { return m_trophyButtons.at(trophyType); }

private:
    void ShowTrophy(int trophyType);

    float m_trophyButtonsScale;
    std::array<Vector2, TROPHY_NUM_TYPES> m_trophyPos;
    std::array<StaticSpriteObj*, TROPHY_NUM_TYPES> m_trophyButtons{};
};
