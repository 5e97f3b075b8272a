// The base of the dialogs and the records windows: the window's own section
// read with errors that name it, pictures and round buttons placed by its keys,
// and an Ok button, also Enter, Space and Escape, that fades the window out
// and closes it. The frame itself (dimmer, centred panel) is DialogFrame's.
#pragma once

#include <string>

#include "framework/Vector2.h"
#include "framework/Wnd.h"
#include "screens/Button.h"

class DialogWnd : public Wnd
{
public:
    // Ok: the window fades out and closes itself; anything else does nothing.
    void OnControlClicked(Obj* o) override;

    // Null in a window without Ok.
    Button* GetOkButton() const { return m_okButton; }

protected:
    // The dialogs lie in one plane, drawn in the order added.
    static constexpr float DIALOG_Z = 0.0f;

    // section: the window's "gui.cfg" section.
    explicit DialogWnd(const char* section);

    // The picture of the path key centred at the position key ("Title" at "TitlePos").
    void AddPicture(const char* pathKey, const char* posKey, float z = DIALOG_Z);
    // A round button of the sprite at the position key, added as a control.
    Button* AddButton(const std::string& spritePath, const char* posKey, float z = DIALOG_Z);
    // The "config.cfg" Ok at "BtnOkPos": the default and the cancel control.
    void AddOkButton(float z = DIALOG_Z);

private:
    Button* m_okButton = nullptr;
};
