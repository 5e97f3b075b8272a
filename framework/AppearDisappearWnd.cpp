/*
 * Shows one picture, with an optional backdrop, as a window that closes itself. Show starts the
 * phases unless it finds an unfinished pop-up being uncovered again, Update advances them and pops
 * the window at their end, and m_running carries that progress between the two.
 */
#include "framework/AppearDisappearWnd.h"

#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/GameGui.h"
#include "framework/Obj.h"
#include "framework/ScreenOptions.h"

AppearDisappearWnd::AppearDisappearWnd(const char* section)
    : Wnd(section, false), m_phases(_ConfigSection()), m_pos(Keys().Pos("Pos"))
{
    const SectionKeys keys = Keys();
    // The backdrop is optional, but one that is named must be a picture.
    if (_ConfigSection()->HasKey("BgPath") && !keys.String("BgPath").empty())
        AddObj(
            new StaticSpriteObj(keys.Picture("BgPath"), ZERO_VECTOR, g_app->GetEngineConfig()->GetDefaultScreenSize()));
    m_image = new StaticSpriteObj(keys.Picture("Image"), m_pos);
    AddObj(m_image);
}

AppearDisappearWnd::~AppearDisappearWnd() = default;

void AppearDisappearWnd::Show(Wnd* from)
{
    Wnd::Show(from);
    // Both conditions are needed: coming back from another window after the pop-up has finished is
    // a fresh start.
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
        // Cleared before the pop, so the next Show begins again at the fade-in.
        m_running = false;
        g_gui->PopWindow(id);
    }
}

void AppearDisappearWnd::SetImage(const std::string& path)
{
    // m_image must follow the replacement, because Update keeps driving it.
    m_image = ReplaceImage(*this, m_image, path, m_pos);
}
