/*
 * Lists the windows on screen from front to back, each with its bounds in root window coordinates
 * and, where known, its process id. One pass over the X connection does it: a guard silences X
 * errors, the stacking order is fetched bottom to top, and the walk runs backwards over it,
 * dropping windows that show nothing. Property reads go through one helper that answers absent for
 * anything missing or of another type.
 */
#include "platform/windowlist/X11WindowList.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// A window may vanish while it is read; its errors are expected and ignored.
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

// Xlib has one error handler for the whole process, so it is swapped for a scope only and the
// former one put back.
class IgnoredErrors
{
public:
    explicit IgnoredErrors(Display *display) : m_display(display)
    {
        // Requests are sent in batches and their errors come late: this first sync lets errors
        // from earlier requests reach the former handler.
        XSync(m_display, False);
        m_previous = XSetErrorHandler(ignoreErrors);
    }
    ~IgnoredErrors()
    {
        // Errors of requests made within the scope must arrive while they are still ignored, so
        // the sync comes before the handler goes back.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    IgnoredErrors(const IgnoredErrors &) = delete;
    IgnoredErrors &operator=(const IgnoredErrors &) = delete;

private:
    Display *m_display;
    XErrorHandler m_previous = nullptr;
};

// The 32-bit items of a window property (X hands them over as longs).
std::optional<std::vector<unsigned long>> longProperty(Display *display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so at most 65536 items are read; a longer property is cut
    // there.
    const int status = XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType,
                                          &format, &count, &remaining, &data);
    // A property of another type still reports Success, with the type it really has, and may hand
    // over a buffer that needs freeing.
    if (status != Success || actualType != type || format != 32 || !data) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    // Each item fills a whole long, 8 bytes on 64-bit Linux, so stepping by 32-bit integers would
    // read wrong values.
    const auto *items = reinterpret_cast<const unsigned long *>(data);
    std::vector<unsigned long> values(items, items + count);
    XFree(data);
    return values;
}

bool contains(const std::optional<std::vector<unsigned long>> &values, Atom atom)
{
    return values && std::find(values->begin(), values->end(), atom) != values->end();
}

// Bottom to top: the window manager's list, else the root window's children.
std::optional<std::vector<Window>> stackingOrder(Display *display, Window root)
{
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    if (const auto list = longProperty(display, root, stacking, XA_WINDOW))
        return std::vector<Window>(list->begin(), list->end());

    // XQueryTree also lists children bottom to top, so both sources give the same order. With no
    // children the pointer is null and the count 0, which makes an empty list.
    Window rootReturn = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return std::nullopt;
    std::vector<Window> windows(children, children + count);
    if (children)
        XFree(children);
    return windows;
}

} // namespace

std::optional<std::vector<OnScreenWindow>> X11WindowList::onScreenWindows() const
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;

    // Declared before the first request and alive until the return, so it covers each read below.
    IgnoredErrors ignored(display);
    const Window root = DefaultRootWindow(display);
    const auto order = stackingOrder(display, root);
    if (!order)
        return std::nullopt;

    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktopType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom hiddenState = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);

    std::vector<OnScreenWindow> windows;
    // The last window in the order is the topmost, so the reverse walk puts it first.
    for (auto it = order->rbegin(); it != order->rend(); ++it) {
        const Window window = *it;
        XWindowAttributes attributes;
        // The attributes are filled in only on success, so the call must come first. IsViewable
        // also rules out a mapped window with an unmapped ancestor.
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable
            || attributes.c_class == InputOnly)
            continue;
        if (contains(longProperty(display, window, typeAtom, XA_ATOM), desktopType)
            || contains(longProperty(display, window, stateAtom, XA_ATOM), hiddenState))
            continue;
        // A window's own x and y are relative to its parent, which may be a window manager's
        // frame; translating its corner (0, 0) gives the place on the root window.
        int x = 0;
        int y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
            continue;

        OnScreenWindow entry;
        entry.bounds = QRect(x, y, attributes.width, attributes.height);
        if (const auto pid = longProperty(display, window, pidAtom, XA_CARDINAL); pid && !pid->empty())
            entry.pid = qint64(pid->front());
        windows.push_back(entry);
    }
    return windows;
}
