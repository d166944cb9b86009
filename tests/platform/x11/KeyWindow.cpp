// A small X client for the desktop tests: a window of the WM_CLASS class given
// as the first argument, with its process id in _NET_WM_PID. It says on
// standard output when it gains or loses the focus ("focus", "unfocus") and
// names each key pressed in it ("key Right"), until it is killed; with
// "clock" as the second argument each key also carries the monotonic clock in
// milliseconds when it arrived ("key Right 123456.789"). Once mapped it asks
// the window manager for the focus.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    const bool clock = argc == 3 && std::strcmp(argv[2], "clock") == 0;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 3;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 320, 200, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    char instance[] = "korvani-key-window";
    XClassHint hint{instance, argv[1]};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, argv[1]);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    XFlush(display);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            // Ask for the focus as a click would, whatever the window
            // manager's policy for new windows.
            XEvent request{};
            request.xclient.type = ClientMessage;
            request.xclient.window = window;
            request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            request.xclient.format = 32;
            request.xclient.data.l[0] = 2;
            XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &request);
            XFlush(display);
        } else if (event.type == FocusIn)
            std::printf("focus\n");
        else if (event.type == FocusOut)
            std::printf("unfocus\n");
        else if (event.type == KeyPress && clock) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("key %s %.3f\n", XKeysymToString(XLookupKeysym(&event.xkey, 0)),
                        double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
        } else if (event.type == KeyPress)
            std::printf("key %s\n", XKeysymToString(XLookupKeysym(&event.xkey, 0)));
        std::fflush(stdout);
    }
}
