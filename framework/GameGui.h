// The window manager: windows registered once by id, the stack of open
// windows (top drawn last, taking input; a modal window freezes those below),
// the screen fader, the game's cursor, the quit request and "gui.cfg".
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/Config.h"

class Wnd;
class Fader;
class hgeGUI;
class hgeGUIObject;
class ILoader;
class RenderTarget;

enum WindowId
{
    WND_ROOT = 1,
    WND_LOGO = 2,
    WND_GAME_FIELD = 3,
    WND_MAIN_MENU = 4,
    WND_OPTIONS = 5,
    WND_LOADING = 6,
    WND_CREDITS = 7,
    WND_HIGH_SCORES = 8,
    WND_IDEAS = 9,
    WND_IDEA_INFO = 10,
    WND_REALLY_QUIT = 11,
    WND_START_NEW_GAME = 12,
    WND_CONTINUE_LAST_GAME = 13,
    WND_LEVEL_BEGIN = 14,
    WND_READY_GO = 15,
    WND_GAME_MENU = 16,
    WND_LEVEL_COMPLETE = 17,
    WND_LEVEL_STATS = 18,
    WND_NO_MOVES = 19,
    WND_CONGRATULATIONS = 20,
    WND_MINIGAME = 21,
    WND_MINIGAME_COMPLETE = 22,
    WND_STORY = 23,
    WND_TROPHIES = 24,
    WND_TROPHY = 25,
    WND_GOT_TROPHY = 26,
    WND_BONUS_GAME1_INFO = 27,
    WND_BONUS_GAME1_COMPLETE = 28,
};

// Receives each typed character (the game passes none).
class IKeyListener
{
public:
    virtual ~IKeyListener() = default;
    virtual void OnChar(int chr) = 0;
};

class GameGui
{
public:
    // Reads "gui.cfg"; throws "Cannot load GUI configuration".
    explicit GameGui(IKeyListener* keyListener = nullptr);
    ~GameGui();

    // Creates, registers and pushes the root window, which runs the loader.
    void CreateRootWindow(ILoader* loader);
    // Registers a window under its id for the whole run; takes ownership.
    void AddWindow(int id, Wnd* wnd);
    Wnd* GetWindow(int id) const;
    Wnd* GetTopWindow() const;
    int GetTopWindowId() const;

    // Windows that open over this one while it shows, with no fade through black between:
    // their pictures are made ready with its own, when it opens.
    void SetCompanions(int id, std::vector<int> companions);
    // Opens the window on top; it gets Show(null). A modal one freezes those below.
    void PushWindow(int id, bool modal, bool instant);
    // Closes the top window (which must be expectedId unless -1); the new top gets Show(popped).
    void PopWindow(int expectedId = -1);

    void Update(float dt);
    void PreRender() {}
    void Render();

    Config& GetConfig() { return m_config; }

    void SetCursor(int spriteId);
    void ShowCursor(bool show);

    void RequestQuit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

    // Screen changes through black; withMusic fades the music out too.
    void FadeOut(bool withMusic);
    void FadeIn();
    bool IsFading() const;
    bool IsFadedOut() const;

    // Wnd::OnOptionsChanged on every registered window, by ascending id.
    void NotifyOptionsChanged();
    // Every window's key handler passes the key here first.
    void OnKeyClick(int key, int chr);

    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

    RenderTarget* AcquireRenderTarget();
    void ReleaseRenderTargets();
    RenderTarget* CreateRenderTarget();

private:
    GameGui(const GameGui&) = delete;
    GameGui& operator=(const GameGui&) = delete;

    Wnd* FindRegistered(int id) const;
    bool IsOnStack(const Wnd* wnd) const;
    // Below the active modal window: not updated, even for the rest of the
    // walk in which the modal window was pushed.
    bool IsFrozen(const hgeGUIObject* ctrl) const;
    void UpdateWindows(float dt);
    // Keeps ready to draw what the open windows and their companions may draw, with the
    // cursor, so that no frame of theirs waits for a picture to decode.
    void KeepStackPictures();

    std::unique_ptr<hgeGUI> m_gui;
    std::map<int, Wnd*> m_windows;
    std::vector<bool> m_isModalStack;
    std::vector<Wnd*> m_modalWindows;
    std::vector<RenderTarget*> m_renderTargets;
    int m_numUsedRenderTargets = 0;
    Config m_config;
    bool m_quitRequested = false;
    bool m_active = true;
    std::unique_ptr<Fader> m_fader;
    IKeyListener* m_keyListener;
    // The full-screen flag seen at the last update (-1 before the first).
    int m_lastFullScreen = -1;
    std::map<int, std::vector<int>> m_companions;
    int m_cursorSpriteId = -1;
    bool m_stackChanged = false; // pictures are kept for the stack at the end of the update
};

extern GameGui* g_gui;
