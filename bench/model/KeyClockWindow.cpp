// A small X client for the presenting benchmark: a window that takes the
// focus and prints, for each key pressed in it, the monotonic clock in
// milliseconds when the press reached it ("key 123456.789"), and "focus" once
// it has the focus.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 3;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 400, 300, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    char instance[] = "korvani-key-clock";
    char cls[] = "KeyClock";
    XClassHint hint{instance, cls};
    XSetClassHint(display, window, &hint);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            XEvent request{};
            request.xclient.type = ClientMessage;
            request.xclient.window = window;
            request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            request.xclient.format = 32;
            request.xclient.data.l[0] = 2;
            XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &request);
            XFlush(display);
        } else if (event.type == FocusIn) {
            std::printf("focus\n");
        } else if (event.type == KeyPress) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("key %.3f\n", double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
        }
        std::fflush(stdout);
    }
}
