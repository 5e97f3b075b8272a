// The announcement of a trophy won in play, pushed modal over the in-game
// screen: the screen darkens, rays turn behind the trophy's picture, and after
// a while (or a click or key) all fades out while the trophy shrinks or grows
// to its final scale. The game's cursor is hidden meanwhile.
#pragma once

#include "framework/Vector2.h"
#include "framework/Wnd.h"

class StaticSpriteObj;

class GotTrophyWnd : public Wnd
{
public:
    enum State
    {
        APPEARING = 0,
        SHOWING = 1,
        DISAPPEARING = 2,
    };

    // Reads the "GotTrophyWnd" section and makes the backdrop and the rays; a trophy
    // picture missing for some type throws now rather than in play.
    GotTrophyWnd();
    ~GotTrophyWnd() override;

    // The trophy type (0-based) the next show announces.
    void SetTrophy(int type) { m_trophyType = type; }

    // Makes the trophy's picture, hides the cursor and starts the fade-in;
    // shown again because a window above closed, carries on.
    void Show(Wnd* from) override;
    void Update(float dt) override;
    // A press or key while showing starts the fade-out.
    bool MouseLButton(bool down) override;
    bool MouseRButton(bool down) override;
    bool KeyClick(int key, int chr) override;
    // Shows the cursor again and drops the trophy's picture.
    void ResetState() override;
    // With the backdrop's and the rays', the picture of every trophy.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    int GetPopupState() const { return m_state; }
    StaticSpriteObj* GetSunlight() const { return m_sunlight; }
    StaticSpriteObj* GetTrophy() const { return m_trophy; }

private:
    // Cuts the showing phase short.
    void Skip();

    int m_state = APPEARING;
    float m_raysSpeed; // radians per second
    Vector2 m_trophyPos;
    float m_trophyInitScale;
    float m_trophyFinalScale;
    float m_timer = 0.0f;
    float m_appearTime;
    float m_lifeTime;
    float m_disappearTime;
    StaticSpriteObj* m_sunlight = nullptr;
    StaticSpriteObj* m_trophy = nullptr;
    int m_trophyType = 0;
    int m_sound;
};
