/*
 * Keeps the open windows as controls of one hgeGUI, whose list order is the stack, bottom first. A
 * window has to be registered by AddWindow before PushWindow can open it, and it stays registered
 * after PopWindow. Update steps the windows, then the GUI and the fader, and after a change of the
 * stack gathers the pictures to keep. The constructor already reads the screen options and engine
 * settings through g_app, so those must exist first.
 */
#include "framework/GameGui.h"

#include <stdexcept>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/Fader.h"
#include "framework/Log.h"
#include "framework/ScreenOptions.h"

#include "framework/MusicServer.h"
#include "framework/RenderTarget.h"
#include "framework/RootWnd.h"
#include "framework/SpritesServer.h"
#include "framework/Wnd.h"
#include "framework/engine/hgeGUI.h"

GameGui* g_gui = nullptr;

GameGui::GameGui(IKeyListener* keyListener) : m_keyListener(keyListener)
{
    if (!m_config.Load("gui.cfg"))
        throw std::runtime_error("Cannot load GUI configuration: " + m_config.GetLoadProblem());
    m_gui = std::make_unique<hgeGUI>();
    m_gui->Enter();
    const Vector2 invScale = g_app->GetScreenOptions()->GetInvScale();
    m_gui->SetMouseScale(invScale.x, invScale.y);
    m_fader = std::make_unique<Fader>(g_app->GetEngineConfig()->GetDefaultScreenSize());
}

GameGui::~GameGui()
{
    // The manager deletes the windows on the stack; the others are deleted here.
    std::vector<Wnd*> offStack;
    // Has to run before m_gui is reset: IsOnStack walks its list, and afterwards nothing tells
    // which windows are already deleted.
    for (auto& [id, wnd] : m_windows)
        if (!IsOnStack(wnd))
            offStack.push_back(wnd);
    m_gui.reset();
    for (Wnd* wnd : offStack)
        delete wnd;
    m_fader->Kill();
    m_fader.reset();
    while (!m_renderTargets.empty())
    {
        delete m_renderTargets.back();
        m_renderTargets.pop_back();
    }
}

void GameGui::CreateRootWindow(ILoader* loader)
{
    AddWindow(WND_ROOT, new RootWnd(loader));
    PushWindow(WND_ROOT, false, false);
}

void GameGui::AddWindow(int id, Wnd* wnd)
{
    // The window is ours from here on, also when it is refused.
    std::unique_ptr<Wnd> owned(wnd);
    ASSERT(m_windows.find(id) == m_windows.end());
    m_windows[id] = owned.release();
    // The control id equals the map key, which lets GetTopWindow get from the GUI's last id back
    // to the window.
    wnd->id = id;
}

Wnd* GameGui::GetWindow(int id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second;
}

Wnd* GameGui::FindRegistered(int id) const
{
    // An unregistered id is a caller's error here, whereas GetWindow answers it with null.
    auto toWnd = m_windows.find(id);
    ASSERT(toWnd != m_windows.end());
    return toWnd->second;
}

Wnd* GameGui::GetTopWindow() const
{
    const int lastId = m_gui->GetLastCtrlId();
    if (lastId == -1)
        return nullptr;
    auto toLastWnd = m_windows.find(lastId);
    ASSERT(toLastWnd != m_windows.end());
    return toLastWnd->second;
}

int GameGui::GetTopWindowId() const
{
    return m_gui->GetLastCtrlId();
}

bool GameGui::IsOnStack(const Wnd* wnd) const
{
    for (hgeGUIObject* ctrl = m_gui->GetFirstCtrl(); ctrl; ctrl = ctrl->next)
        if (ctrl == wnd)
            return true;
    return false;
}

void GameGui::SetCompanions(int id, std::vector<int> companions)
{
    m_companions[id] = std::move(companions);
}

void GameGui::PushWindow(int id, bool modal, bool instant)
{
    // Only marks the change; the pictures are gathered once at the end of Update, however many
    // windows open or close before it.
    m_stackChanged = true;
    Wnd* wnd = FindRegistered(id);
    // A window listed twice would be deleted twice at exit.
    ASSERT(!IsOnStack(wnd));
    // The old top must be fetched before AddCtrl, after which GetTopWindow would return the new
    // window.
    if (Wnd* top = GetTopWindow())
    {
        top->MouseMove(-1.0f, -1.0f);
        top->OnCovered();
    }
    m_gui->AddCtrl(wnd);
    m_gui->SetFocus(id);
    // Recorded before Show, so pushes nested in Show keep their flags in stack order.
    m_isModalStack.push_back(modal);
    if (modal)
        m_modalWindows.push_back(wnd);
    wnd->Show(nullptr);
    if (instant)
        wnd->SetShown();
}

void GameGui::PopWindow(int expectedId)
{
    m_stackChanged = true;
    // There is one flag for each open window, so an empty list means there is nothing to close.
    ASSERT(!m_isModalStack.empty());
    // m_modalWindows holds the modal windows alone, so it shrinks only when the closing one was
    // modal. With plain, modal, plain open, the first pop leaves it as it is and the second
    // empties it.
    if (m_isModalStack.back())
        m_modalWindows.pop_back();
    m_isModalStack.pop_back();
    // Taken off the list but still in m_windows, so the window can be looked up below and pushed
    // again later.
    const int poppedId = m_gui->RemoveLastCtrl();
    const int id = expectedId;
    if (id != -1)
        ASSERT(poppedId == id);
    Wnd* popped = FindRegistered(poppedId);
    popped->MouseMove(-1.0f, -1.0f);
    popped->ResetState();
    // The window is already off the list, so this is the one it uncovers, or null if it was the
    // last.
    if (Wnd* top = GetTopWindow())
    {
        m_gui->SetFocus(top->id);
        top->Show(popped);
    }
}

bool GameGui::IsFrozen(const hgeGUIObject* ctrl) const
{
    if (m_modalWindows.empty())
        return false;
    // Only the topmost modal window counts, as it freezes lower modal ones too. With A, modal B
    // and C open from bottom to top, A is frozen while B and C run.
    const Wnd* modal = m_modalWindows.back();
    for (const hgeGUIObject* above = ctrl->next; above; above = above->next)
        if (above == modal)
            return true;
    return false;
}

void GameGui::UpdateWindows(float dt)
{
    if (dt <= 0.0001f)
        return;
    // Follow the next link after each update: windows push and pop as they run.
    for (hgeGUIObject* ctrl = m_gui->GetFirstCtrl(); ctrl; ctrl = ctrl->next)
        if (!IsFrozen(ctrl))
            ctrl->Update(dt);
}

void GameGui::Update(float dt)
{
    const Vector2 invScale = g_app->GetScreenOptions()->GetInvScale();
    m_gui->SetMouseScale(invScale.x, invScale.y);
    UpdateWindows(dt);
    // The windows had their time in UpdateWindows, which skips the frozen ones; a zero step keeps
    // the GUI from counting it again.
    m_gui->Update(0.0f);
    m_fader->Update(dt);
    // Once the stack has settled: a push may open more windows in its Show.
    if (m_stackChanged)
        KeepStackPictures();

    // Render targets are dropped when the screen mode changes; the -1 start value keeps the first
    // update from counting as a change.
    const int fullScreen = g_app->GetScreenOptions()->IsFullScreen() ? 1 : 0;
    if (m_lastFullScreen != -1 && fullScreen != m_lastFullScreen)
        ReleaseRenderTargets();
    m_lastFullScreen = fullScreen;
}

void GameGui::Render()
{
    if (!m_active)
        return;
    m_gui->Render(false);
    m_gui->RenderCursor();
    // Drawn last, so the black covers the cursor as well as the windows.
    m_fader->Render();
}

void GameGui::KeepStackPictures()
{
    m_stackChanged = false;
    std::vector<HTEXTURE> pictures;
    if (m_cursorSpriteId >= 0)
        pictures.push_back(g_app->GetSpritesServer()->GetSpriteTexture(m_cursorSpriteId));
    for (hgeGUIObject* ctrl = m_gui->GetFirstCtrl(); ctrl; ctrl = ctrl->next)
    {
        // The cast holds because PushWindow, the one place that adds controls, adds only Wnd
        // objects.
        const Wnd* wnd = static_cast<const Wnd*>(ctrl);
        wnd->CollectPictures(pictures);
        const auto companions = m_companions.find(wnd->id);
        if (companions == m_companions.end())
            continue;
        // Each companion must be registered by now. Companions of companions are not followed.
        for (int id : companions->second)
            FindRegistered(id)->CollectPictures(pictures);
    }
    g_app->GetSpritesServer()->KeepPictures(std::move(pictures));
}

void GameGui::SetCursor(int spriteId)
{
    // Remembered for KeepStackPictures, which includes the cursor's picture from the next stack
    // change on.
    m_cursorSpriteId = spriteId;
    m_gui->SetCursor(g_app->GetSpritesServer()->GetSprite(spriteId));
}

void GameGui::ShowCursor(bool show)
{
    m_gui->SetCursorVisible(show);
}

void GameGui::FadeOut(bool withMusic)
{
    if (Wnd* top = GetTopWindow())
        top->MouseMove(-1.0f, -1.0f);
    const float fadeTime = FadeTime();
    // Makes the fade start from clear whatever level the last one left; FadeIn likewise starts
    // from full black.
    m_fader->SetClear();
    m_fader->FadeOut(fadeTime);
    if (withMusic)
        g_app->GetMusicServer()->FadeOut(fadeTime);
}

void GameGui::FadeIn()
{
    m_fader->SetBlack();
    m_fader->FadeIn(FadeTime());
}

bool GameGui::IsFading() const
{
    return m_fader->IsFading();
}

// IsFading is false at both ends of a fade; this is true only once it has come to rest at black.
bool GameGui::IsFadedOut() const
{
    return m_fader->IsBlack();
}

void GameGui::NotifyOptionsChanged()
{
    for (auto& [id, wnd] : m_windows)
        wnd->OnOptionsChanged();
}

void GameGui::OnKeyClick(int /*key*/, int chr)
{
    if (m_keyListener)
        m_keyListener->OnChar(chr);
}

RenderTarget* GameGui::AcquireRenderTarget()
{
    // Targets are handed out in order and none is given back singly: with 2 of 2 in use, a third
    // is created and returned.
    if (m_numUsedRenderTargets == int(m_renderTargets.size()))
    {
        LOG("Additional render target created");
        m_renderTargets.push_back(CreateRenderTarget());
    }
    return m_renderTargets[m_numUsedRenderTargets++];
}

// Deletes the targets, so no pointer from AcquireRenderTarget may be used after this.
void GameGui::ReleaseRenderTargets()
{
    for (RenderTarget* target : m_renderTargets)
        delete target;
    m_renderTargets.clear();
    m_numUsedRenderTargets = 0;
}

// The caller owns the result; AcquireRenderTarget puts its own in the list that is deleted here.
RenderTarget* GameGui::CreateRenderTarget()
{
    return new RenderTarget(1024.0f, g_app->GetEngineConfig()->GetDefaultScreenSize());
}
