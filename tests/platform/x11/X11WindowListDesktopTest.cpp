#include "platform/x11/DesktopSupport.h"
#include "platform/x11/X11WindowList.h"

#include <QDeadlineTimer>
#include <QRect>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <poll.h>

using namespace DesktopSupport;

void PrintTo(const OnScreenWindow &window, std::ostream *out)
{
    const QRect &b = window.bounds;
    *out << "pid " << window.pid.value_or(-1) << " at " << b.x() << "," << b.y() << " " << b.width() << "x"
         << b.height();
}

namespace {

// Windows of a connection of the test's own, claiming made-up processes.
struct WindowListDesktopTest : DesktopTest
{
    Display *display = nullptr;
    Window root = 0;

    void SetUp() override
    {
        // Connected before the wait for the window manager: a connection
        // opened after it would reuse the ids of its probe window while the
        // manager may still be handling that one.
        if (hasDisplay())
            display = XOpenDisplay(nullptr);
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        XSelectInput(display, root, PropertyChangeMask);
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    // A mapped window at the bounds asked for, without a frame.
    Window client(const QRect &bounds, long pid)
    {
        const Window window =
            XCreateSimpleWindow(display, root, bounds.x(), bounds.y(), bounds.width(), bounds.height(), 0, 0, 0);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = bounds.x();
        hints.y = bounds.y();
        hints.width = bounds.width();
        hints.height = bounds.height();
        XSetWMNormalHints(display, window, &hints);
        const long noDecorations[5] = {2, 0, 0, 0, 0};
        const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(noDecorations), 5);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&pid), 1);
        XSelectInput(display, window, PropertyChangeMask);
        XMapWindow(display, window);
        XFlush(display);
        return window;
    }

    std::vector<unsigned long> longs(Window window, const char *property, Atom type) const
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False, type, &actual,
                           &format, &count, &after, &data);
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        std::vector<unsigned long> values(items, items + (data ? count : 0));
        if (data)
            XFree(data);
        return values;
    }

    // Where the window stands in the window manager's stacking list, bottom
    // first; -1 while it is not managed.
    int stackIndex(Window window) const
    {
        const std::vector<unsigned long> order = longs(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        const auto found = std::find(order.begin(), order.end(), window);
        return found == order.end() ? -1 : int(found - order.begin());
    }
    bool hidden(Window window) const
    {
        const std::vector<unsigned long> state = longs(window, "_NET_WM_STATE", XA_ATOM);
        return std::count(state.begin(), state.end(), XInternAtom(display, "_NET_WM_STATE_HIDDEN", False)) > 0;
    }
    // Sleeps until a property the window manager sets changes, for at most
    // waitBound; the result says so when the condition never held.
    template <typename Condition>
    testing::AssertionResult waitFor(Condition condition)
    {
        const QDeadlineTimer deadline(waitBound);
        while (!condition()) {
            if (!XPending(display)) {
                pollfd connection{ConnectionNumber(display), POLLIN, 0};
                if (deadline.hasExpired() || ::poll(&connection, 1, int(deadline.remainingTime())) <= 0)
                    return testing::AssertionFailure() << "it never held within " << waitBound.count() << " s";
            }
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(WindowListDesktopTest, listsTheShownWindowsFrontToBackWithTheirBounds)
{
    const OnScreenWindow back{5000001, QRect(200, 150, 300, 200)};
    const OnScreenWindow front{5000002, QRect(640, 420, 250, 180)};
    const Window backWindow = client(back.bounds, 5000001);
    const Window frontWindow = client(front.bounds, 5000002);
    const Window iconic = client(QRect(900, 100, 200, 100), 5000003);
    ASSERT_TRUE(waitFor(
            [&] { return stackIndex(backWindow) >= 0 && stackIndex(frontWindow) >= 0 && stackIndex(iconic) >= 0; }));

    // Raised last, the first window is in front, and the third is iconified:
    // unmapped and hidden, though still in the stacking list.
    XRaiseWindow(display, backWindow);
    XIconifyWindow(display, iconic, DefaultScreen(display));
    XFlush(display);
    ASSERT_TRUE(waitFor([&] { return stackIndex(backWindow) > stackIndex(frontWindow) && hidden(iconic); }));

    const std::optional<std::vector<OnScreenWindow>> windows = X11WindowList().onScreenWindows();
    ASSERT_TRUE(windows);
    std::vector<OnScreenWindow> ours;
    std::copy_if(windows->begin(), windows->end(), std::back_inserter(ours),
                 [](const OnScreenWindow &window) { return window.pid >= 5000001 && window.pid <= 5000003; });
    EXPECT_EQ(ours, (std::vector<OnScreenWindow>{back, front}));
}

} // namespace
