/*
 * Asks the X server whether the input focus is on exactly this window; focus on a child window of
 * it does not count.
 */
#include "platform/KeyboardFocus.h"
#include "platform/x11/X11Connection.h"

#include <QWindow>

#include <cstdlib>

bool keyboardFocusIn(const QWindow &window)
{
    const X11Connection x = X11Connection::qt();
    // winId() would create a missing native window, so a window without a handle is answered
    // before that.
    if (!x || !window.handle())
        return false;
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(x.connection, xcb_get_input_focus(x.connection), nullptr);
    const bool inWindow = reply && reply->focus == xcb_window_t(window.winId());
    std::free(reply);
    return inWindow;
}
