#include "screens/DialogWnd.h"

#include <exception>

#include "base/FormattedException.h"
#include "framework/Application.h"
#include "framework/Config.h"
#include "framework/EngineConfig.h"
#include "framework/Obj.h"
#include "screens/Button.h"
#include "gamelogic/GameLogic.h"

namespace
{
// The getter's value; its failure comes back naming where the key was looked for.
template <typename Get> auto ReadNamed(const std::string& section, const char* key, Get get)
{
    try
    {
        return get();
    }
    catch (const std::exception& e)
    {
        throw FormattedException("gui.cfg [%s] %s: %s", section.c_str(), key, e.what());
    }
}
} // namespace

DialogWnd::DialogWnd(const char* section) : Wnd(section, true), m_sectionName(section) {}

StaticSpriteObj* DialogWnd::AddBackdrop()
{
    auto* backdrop = new StaticSpriteObj(g_gameLogic->GetConfig().MiddlefonPath, ZERO_VECTOR,
                                         g_app->GetEngineConfig()->GetDefaultScreenSize());
    AddObj(backdrop);
    return backdrop;
}

void DialogWnd::AddPanel(const std::string& path)
{
    AddObj(new StaticSpriteObj(path, g_app->GetEngineConfig()->GetDefaultScreenCentre()));
}

void DialogWnd::AddPicture(const char* pathKey, const char* posKey)
{
    AddObj(new StaticSpriteObj(ReadString(pathKey), ReadVector2(posKey)));
}

Button* DialogWnd::AddButton(const std::string& spritePath, const char* posKey)
{
    auto* button = new Button(spritePath, ReadVector2(posKey), DIALOG_Z, true);
    AddControl(button);
    return button;
}

std::string DialogWnd::ReadString(const char* key) const
{
    return ReadNamed(m_sectionName, key, [&] { return _ConfigSection()->GetString(key); });
}

Vector2 DialogWnd::ReadVector2(const char* key) const
{
    return ReadNamed(m_sectionName, key, [&] { return _ConfigSection()->GetVector2(key); });
}
