#include "platform/x11/DesktopSupport.h"

#include <QDeadlineTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include <sys/select.h>

namespace DesktopSupport {

namespace {

bool listed(Display *display, Window root, Atom list, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(display, root, list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data);
    const Window *windows = reinterpret_cast<const Window *>(data);
    const bool found = data && std::find(windows, windows + count, window) != windows + count;
    if (data)
        XFree(data);
    return found;
}

} // namespace

// A window manager that has only just started may announce itself before it
// manages new windows, and a window mapped in between stays unmanaged. So a
// probe window is mapped, and mapped anew after each tenth of a second
// without a change on the root window, until it shows up in the managed
// clients' list, or until the wait is over (a display without a window
// manager, as under a bare `xvfb-run`).
bool waitForWindowManager()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    QDeadlineTimer deadline(windowManagerWaitMs);
    const Window root = DefaultRootWindow(display);
    const Atom clients = XInternAtom(display, "_NET_CLIENT_LIST", False);
    XSelectInput(display, root, PropertyChangeMask);
    auto mapProbe = [&] {
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, probe);
        XFlush(display);
        return probe;
    };
    // Waits up to a tenth of a second for a change on the root window; false
    // when nothing changed.
    auto rootChanged = [&] {
        bool changed = XPending(display) > 0;
        if (!changed) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            timeval wait{0, 100000};
            changed = select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait) > 0;
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        return changed;
    };
    Window probe = mapProbe();
    bool managed = false;
    while (!(managed = listed(display, root, clients, probe)) && !deadline.hasExpired()) {
        if (!rootChanged()) {
            XDestroyWindow(display, probe);
            probe = mapProbe();
        }
    }
    // A connection opened after this one may be handed the same window ids, so
    // the window manager must be done with the probe before it goes (bounded:
    // a few seconds at most).
    XDestroyWindow(display, probe);
    XFlush(display);
    for (int i = 0; i < 50 && listed(display, root, clients, probe); ++i)
        rootChanged();
    XCloseDisplay(display);
    return managed;
}

std::optional<std::string> desktopMissing()
{
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    if (display.empty())
        return "no X display (DISPLAY is not set): desktop test skipped";
    // Asked once per process: a window manager that did not come is not waited
    // for again by every test.
    static const bool managed = waitForWindowManager();
    if (!managed)
        return "no window manager on DISPLAY " + display + " (none managed a window within "
            + std::to_string(windowManagerWaitMs / 1000) + " s): desktop test skipped; scripts/test.sh starts openbox";
    return std::nullopt;
}

} // namespace DesktopSupport
