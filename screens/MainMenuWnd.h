// The main menu, a living picture: sunlight and clouds turn, the title flashes
// now and then, a planet carries a way mark for every finished level, and the
// pig beside it speaks in bubbles. Its buttons start or continue the game and
// open the options, records and quit windows. Back after a completed level,
// the planet turns one step on to the next level.
#pragma once

#include <string>
#include <vector>

#include "framework/Vector2.h"
#include "framework/Wnd.h"

class Button;
class MainMenuTitle;
class Piggie;
class PiggieSpeech;
class StaticSpriteObj;

class MainMenuWnd : public Wnd
{
public:
    enum MenuState
    {
        STATE_OPENING = 0,
        STATE_ACTIVE = 1,
        STATE_STARTING_GAME = 2,
    };

    // Reads the "MainMenu" section, every key the menu uses later included, and makes
    // the scenery and the buttons; a broken key or picture throws now, naming "gui.cfg",
    // the section and the key.
    MainMenuWnd();
    ~MainMenuWnd() override;

    // The scenery's turning, the bubbles, the opening and starting states, the planet.
    void Update(float dt) override;
    // Taken whole outside the active state.
    bool MouseMove(float x, float y) override;
    // The buttons and the pig; a press on the publisher's logo opens its web address, if it has one.
    bool MouseLButton(bool down) override;
    // Taken whole outside the active state; Escape opens the quit question.
    bool KeyClick(int key, int chr) override;
    // A fresh push fades in with the menu music (and after a completed level turns the
    // planet); back from a closed window the game flow goes on by its id.
    void Show(Wnd* from) override;
    // The title flashes silently while a window lies over the menu.
    void OnCovered() override;
    // A button, else the front pig within its poke circle.
    Obj* FindControlAt(const Vector2& p) override;
    // Only in the active state: the buttons' windows, the pig's poke.
    void OnControlClicked(Obj* o) override;
    // With the scenery's, the pig's bubbles and the way mark the menu adds as it goes.
    void CollectPictures(std::vector<HTEXTURE>& pictures) const override;

    // Leaves the menu for play: the pending minigame, else the current sublevel.
    void StartGame();
    // Called just before the menu is pushed after a completed level: the planet will turn.
    void ResetPlanetTimer();
    // Asks for the level bubble (it takes the story bubble's place).
    void RequestLevelInfo() { m_levelInfoRequested = true; }
    // The bubble shown now, or null.
    PiggieSpeech* GetLevelInfoSpeech();

    // What tests look at.
    int GetMenuState() const { return m_menuState; }
    Button* GetPlayButton() const { return m_btnPlay; }
    Button* GetPlayNextButton() const { return m_btnPlayNext; }
    Button* GetQuitButton() const { return m_btnQuit; }
    Piggie* GetPiggie() const { return m_piggie; }
    MainMenuTitle* GetTitle() const { return m_title; }
    StaticSpriteObj* GetPlanet() const { return m_planet; }
    const std::vector<StaticSpriteObj*>& GetWayMarks() const { return m_wayMarks; }
    bool IsPlanetTurning() const { return m_planetTurning; }
    float GetPlanetTimer() const { return m_planetTimer; }
    bool IsStoryInfoShowing() const { return m_storyInfoShowing; }

private:
    // Reads the keys and checks the pictures that the bubbles and the way marks take later.
    void ReadLateKeys();
    void ReadPublisherLogoArea();
    StaticSpriteObj* AddPicture(StaticSpriteObj* picture, float z);
    // One part of the pig at its place and scale.
    Piggie* AddPiggie(Piggie* pig, float z);
    void AddButtons();
    // Play on a new game opens the story, on a completed one the new-game question,
    // else the continue question.
    void OnPlay();
    // Pushes the window when it is registered; false when it is not.
    bool OpenWindow(int id, bool keepBgOpaque);
    // The story window has closed: play starts, or the final congratulations open.
    void OnStoryClosed();
    // Play next in place of Play, the level bubble, the planet's turn, the pig's dance.
    void OnLevelDone();
    void ShowPlayButton(bool play);
    void OpenPublisherUrl() const;
    bool IsInPublisherArea(const Vector2& p) const;

    // The scenery (MainMenuWndScenery.cpp).
    void ForgetGoneSpeech();
    void TurnScenery(float dt);
    void UpdateSpeechRequests();
    void UpdatePlanetTimer(float dt);
    void UpdatePlanet();
    void FitWayMarks(int count);
    void ShowLevelInfo();
    void ShowStoryInfo();
    void ShowSpeech(const std::string& picturePath);

    int m_menuState = STATE_OPENING;
    Vector2 m_sunPos;
    Vector2 m_piggiePos;
    float m_piggieScale;
    float m_raysRotSpeed;   // radians per second
    float m_cloudsRotSpeed; // radians per second
    StaticSpriteObj* m_sunlight;
    StaticSpriteObj* m_clouds;
    StaticSpriteObj* m_planet;
    MainMenuTitle* m_title;
    Piggie* m_backPiggie;
    Piggie* m_piggie;
    Button* m_btnPlay = nullptr;
    Button* m_btnPlayNext = nullptr;
    Button* m_btnOptions = nullptr;
    Button* m_btnHighScores = nullptr;
    Button* m_btnTrophies = nullptr;
    Button* m_btnIdeas = nullptr;
    Button* m_btnQuit = nullptr;
    int m_speechId = -1;
    bool m_levelInfoRequested = false;
    bool m_storyInfoPending = true;
    bool m_storyInfoShowing = false;
    bool m_planetTurning = false;
    float m_planetTimer = 0.0f; // seconds left of the planet's turn
    float m_planetRotateTime;
    float m_planetAngleForOneLevel; // radians
    float m_planetWayRadius;
    float m_planetWayFixAngle;                // radians
    float m_planetWayFixRotAngle;             // radians
    std::vector<StaticSpriteObj*> m_wayMarks; // one per finished level, owned by the container
    float m_publisherLogoArea[4];             // left, top, right, bottom
    std::string m_publisherUrl;
    // Read at construction, used by the bubbles and the way marks.
    std::string m_planetWayImg;
    std::string m_storyInfoImg;
    Vector2 m_levelInfoPos;
    float m_levelInfoAppearTime;
    float m_levelInfoLifeTime;
    float m_levelInfoDisappearTime;
};
