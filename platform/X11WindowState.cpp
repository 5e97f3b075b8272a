/*
 * Asks Xlib about the window's _NET_WM_STATE property: one function recognises the event that
 * announces a change, the other reads the atom list and looks for the full-screen entry, both on
 * the display and window id SDL hands over.
 */
#include "platform/X11WindowState.h"

#include <SDL_syswm.h>

namespace
{
bool GetX11Window(SDL_Window* window, Display** display, Window* xWindow)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know the struct's layout, so it must be filled in before the query
    // or that fails.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xWindow = info.info.x11.window;
    return true;
}
} // namespace

bool X11WindowState::IsStateChange(const SDL_SysWMmsg& message, SDL_Window* window)
{
    Display* display = nullptr;
    Window xWindow = 0;
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != PropertyNotify ||
        !GetX11Window(window, &display, &xWindow))
        return false;
    const XPropertyEvent& change = message.msg.x11.event.xproperty;
    return change.window == xWindow && change.atom == XInternAtom(display, "_NET_WM_STATE", False);
}

std::optional<bool> X11WindowState::IsFullScreen(SDL_Window* window)
{
    Display* display = nullptr;
    Window xWindow = 0;
    if (!GetX11Window(window, &display, &xWindow))
        return std::nullopt;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The state is a short list of atoms; 64 is more than any window manager sets.
    if (XGetWindowProperty(display, xWindow, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left, &data) !=
        Success)
        return std::nullopt;
    bool found = false;
    // Xlib returns format 32 items as longs, even where those are 64 bits, so they can be read as
    // Atoms. A window without the property has type None and gives false, not nullopt.
    if (data && type == XA_ATOM && format == 32)
    {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == fullScreen;
    }
    if (data)
        XFree(data);
    return found;
}
