// The look every dialog shares: the darkened screen, a panel centred on it, a
// title picture and round buttons, all drawn in the order added. The windows
// fade in when pushed and fade out before they pop themselves.
#pragma once

#include <string>

#include "framework/Vector2.h"
#include "framework/Wnd.h"
#include "screens/Button.h"

class DialogWnd : public Wnd
{
protected:
    // Everything of a dialog lies in one plane, drawn in the order added.
    static constexpr float DIALOG_Z = 0.0f;

    // section: the window's "gui.cfg" section.
    explicit DialogWnd(const char* section);

    // The dimming backdrop stretched over the whole design screen.
    StaticSpriteObj* AddBackdrop();
    // A picture centred on the design screen.
    void AddPanel(const std::string& path);
    // The picture of the path key centred at the position key ("Title" at "TitlePos").
    void AddPicture(const char* pathKey, const char* posKey);
    // A round button of the sprite at the position key, added as a control.
    Button* AddButton(const std::string& spritePath, const char* posKey);

    // The section's keys; a missing or malformed one names the file, the section and the key.
    std::string ReadString(const char* key) const;
    Vector2 ReadVector2(const char* key) const;

private:
    std::string m_sectionName;
};
