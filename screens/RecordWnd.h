// The frame of the records windows (high scores, trophies, ideas, one idea, one
// trophy): the dimmer, a panel centred on the screen and an Ok button, also
// Enter, Space and Escape, that fades the window out and closes it.
#pragma once

#include "framework/Wnd.h"

class Button;
class StaticSpriteObj;

class RecordWnd : public Wnd
{
public:
    // Ok: the window fades out and closes itself; anything else does nothing.
    void OnControlClicked(Obj* o) override;

    Button* GetOkButton() const { return m_btnOk; }

protected:
    enum Panel
    {
        PANEL_OWN_IMAGE, // the section's "Image"
        PANEL_LARGE,     // the "config.cfg" "Wnd1024x1024Path"
    };

    // section: the window's "gui.cfg" section, which places Ok at "BtnOkPos"; okZ: its depth;
    // dimmerIsBackground: the dimmer may stay opaque while the window fades.
    RecordWnd(const char* section, Panel panel, float okZ, bool dimmerIsBackground);

private:
    Button* m_btnOk;
};
