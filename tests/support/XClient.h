// Test helper: a client of a test's own X display, doing what a player's desktop does to the
// game's window (another window over it, the focus taken away, a window manager's request) and
// reading what the screen shows.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

class XClient
{
public:
    explicit XClient(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
    {
        // A request on a window that went meanwhile must not end the test program, as Xlib's own handler would.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    Window Root() const { return DefaultRootWindow(m_display); }

    // The window of that title anywhere on the screen (a window manager puts it in a frame); 0 when none.
    Window FindWindow(const std::string& title) const { return Find(Root(), title); }

    // A window of one colour, shown above the others.
    Window Cover(int x, int y, int width, int height, unsigned long colour)
    {
        const Window cover =
            XCreateSimpleWindow(m_display, Root(), x, y, unsigned(width), unsigned(height), 0, 0, colour);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True; // placed where asked, whatever manages the screen
        XChangeWindowAttributes(m_display, cover, CWOverrideRedirect, &attributes);
        XMapRaised(m_display, cover);
        XSync(m_display, False);
        return cover;
    }
    void Unmap(Window window)
    {
        XUnmapWindow(m_display, window);
        XSync(m_display, False);
    }
    // The keyboard's focus to the window; none once it goes.
    void Focus(Window window)
    {
        XSetInputFocus(m_display, window, RevertToNone, CurrentTime);
        XSync(m_display, False);
    }

    // Asks the window manager, as its own key would, to put the window in or out of full screen.
    void RequestFullScreen(Window window, bool on)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = on ? 1 : 0; // add, remove
        event.xclient.data.l[1] = long(XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False));
        event.xclient.data.l[3] = 2; // from a pager, as wmctrl asks
        XSendEvent(m_display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(m_display, False);
    }
    // Whether a window manager runs on the display.
    bool HasWindowManager() const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        XGetWindowProperty(m_display, Root(), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data);
        if (data)
            XFree(data);
        return count == 1;
    }
    // The window's size.
    void GetSize(Window window, int* width, int* height) const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        *width = attributes.width;
        *height = attributes.height;
    }

    // What the screen shows in the rectangle, 0xRRGGBB row by row.
    std::vector<uint32_t> Read(int x, int y, int width, int height) const
    {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(m_display, Root(), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

private:
    Window Find(Window window, const std::string& title) const
    {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name)
        {
            const bool found = title == name;
            XFree(name);
            if (found)
                return window;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i)
            found = Find(children[i], title);
        if (children)
            XFree(children);
        return found;
    }

    Display* m_display;
};
