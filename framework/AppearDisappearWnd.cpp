/*
 * Shows one configured picture and closes itself when its phases have run out. Show starts the
 * phases, Update drives them, and m_running, set between the two, tells a return from a window
 * above from a new start.
 */
#include "framework/AppearDisappearWnd.h"

#include "framework/Application.h"
#include "framework/EngineConfig.h"
#include "framework/ScreenOptions.h"
#include "framework/Config.h"
#include "framework/GameGui.h"
#include "framework/Obj.h"

AppearDisappearWnd::AppearDisappearWnd(const char* section) : Wnd(section, false), m_phases(_ConfigSection())
{
    ConfigSection* cfg = _ConfigSection();
    try
    {
        const std::string bgPath = cfg->GetString("BgPath");
        if (!bgPath.empty())
            AddObj(new StaticSpriteObj(bgPath, ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize()));
    }
    catch (...)
    {
        // The backdrop is optional.
    }
    m_image = new StaticSpriteObj(cfg->GetString("Image"), cfg->GetVector2("Pos"));
    AddObj(m_image);
}

AppearDisappearWnd::~AppearDisappearWnd() = default;

void AppearDisappearWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    // Both are needed: a pop-up opened from another window also has a from, but is not running
    // yet.
    m_resumed = from != nullptr && m_running;
    if (m_resumed)
        return;
    m_running = true;
    m_phases.Start(m_image);
}

void AppearDisappearWnd::Update(float dt)
{
    Wnd::Update(dt);
    if (m_phases.Update(dt, m_image))
    {
        // Cleared before the pop, so that the next Show starts afresh.
        m_running = false;
        g_gui->PopWindow(id);
    }
}

void AppearDisappearWnd::SetImage(const std::string& path)
{
    m_image = ReplaceImage(*this, m_image, path, _ConfigSection()->GetVector2("Pos"));
}
