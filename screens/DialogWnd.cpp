/*
 * Builds a dialog's pictures and buttons from the keys of its own config section. The Add methods
 * take key names and read them through ReadString and ReadVector2, which wrap the config getter so
 * that a failure tells where the key was looked for. AddOkButton keeps the button that
 * OnControlClicked later compares with the clicked control.
 */
#include "screens/DialogWnd.h"

#include <exception>

#include "base/FormattedException.h"
#include "framework/Config.h"
#include "framework/Obj.h"
#include "screens/Button.h"
#include "gamelogic/GameLogic.h"

namespace
{
// The getter's value; its failure comes back naming where the key was looked for.
template <typename Get> auto ReadNamed(const std::string& section, const char* key, Get get)
{
    return ReadNamingKey("gui.cfg [" + section + "]", key, get);
}
} // namespace

DialogWnd::DialogWnd(const char* section) : Wnd(section, true), m_sectionName(section) {}

void DialogWnd::OnControlClicked(Obj* o)
{
    // In a window without Ok m_okButton is null, so the test of o keeps a null click from matching
    // it and hiding the window.
    if (o && o == m_okButton)
        Hide();
}

void DialogWnd::AddPicture(const char* pathKey, const char* posKey, float z)
{
    auto* picture = new StaticSpriteObj(ReadString(pathKey), ReadVector2(posKey));
    picture->SetZ(z);
    AddObj(picture);
}

Button* DialogWnd::AddButton(const std::string& spritePath, const char* posKey, float z)
{
    auto* button = new Button(spritePath, ReadVector2(posKey), z, true);
    AddControl(button);
    return button;
}

void DialogWnd::AddOkButton(float z)
{
    m_okButton = AddButton(GameCfg().BtnOkPath, "BtnOkPos", z);
    SetDefaultControl(m_okButton);
    SetCancelControl(m_okButton);
}

std::string DialogWnd::ReadString(const char* key) const
{
    return ReadNamed(m_sectionName, key, [&] { return _ConfigSection()->GetString(key); });
}

Vector2 DialogWnd::ReadVector2(const char* key) const
{
    return ReadNamed(m_sectionName, key, [&] { return _ConfigSection()->GetVector2(key); });
}
