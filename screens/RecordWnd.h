// The frame of the records windows (high scores, trophies, ideas, one idea, one
// trophy): the dimmer, a panel centred on the screen above it and the Ok that
// closes the window, each in its own layer.
#pragma once

#include "screens/DialogWnd.h"

class RecordWnd : public DialogWnd
{
protected:
    enum Panel
    {
        PANEL_OWN_IMAGE, // the section's "Image"
        PANEL_LARGE,     // the "config.cfg" "Wnd1024x1024Path"
    };

    // section: the window's "gui.cfg" section, which places Ok at "BtnOkPos"; okZ: its depth;
    // dimmerIsBackground: the dimmer may stay opaque while the window fades.
    RecordWnd(const char* section, Panel panel, float okZ, bool dimmerIsBackground);
};
