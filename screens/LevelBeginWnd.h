// The level and sublevel captions before play: they fade in, stay, then fade
// out while shrinking (or growing) about "Center", and the window closes itself.
#pragma once

#include <string>

#include "framework/AppearDisappearPhases.h"
#include "framework/Vector2.h"
#include "framework/Wnd.h"

class StaticSpriteObj;

class LevelBeginWnd : public Wnd
{
public:
    // Reads the "LevelBeginWnd" section; a caption pattern that cannot be numbered,
    // or misses the picture of some level or sublevel number, throws.
    LevelBeginWnd();
    ~LevelBeginWnd() override;

    // Makes the captions of the player's current level and sublevel; needed before every push.
    void SetLevel();

    // Starts the captions afresh; shown again because a window above closed, carries on.
    void Show(Wnd* from) override;
    void Update(float dt) override;
    // Kills the captions.
    void ResetState() override;

    int GetPopupState() const { return m_phases.GetState(); }
    StaticSpriteObj* GetLevelPicture() const { return m_levelPicture; }
    StaticSpriteObj* GetSublevelPicture() const { return m_sublevelPicture; }

private:
    void KillPictures();
    // The sublevel caption takes the level caption's look; both sit about the centre by their scale.
    void PlacePictures();

    AppearDisappearPhases m_phases; // drives the level caption
    std::string m_levelPattern;
    std::string m_sublevelPattern;
    Vector2 m_levelPos;
    Vector2 m_sublevelPos;
    Vector2 m_centre;
    StaticSpriteObj* m_levelPicture = nullptr;
    StaticSpriteObj* m_sublevelPicture = nullptr;
    int m_readySound;
    // Between a fresh show and the self-pop.
    bool m_running = false;
};
