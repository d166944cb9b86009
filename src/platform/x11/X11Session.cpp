/*
 * Decides from the environment and one trial connection whether an X display can be used, and
 * words the reason when it cannot. The order matters: another Qt platform ends the check first,
 * then a missing DISPLAY, then a failed connection.
 */
#include "platform/x11/X11Session.h"

#include <QtGlobal>

#include <xcb/xcb.h>

std::optional<QString> x11SessionMissing()
{
    // Unset reads as empty and goes on to the checks, as does "xcb" with options after it;
    // "offscreen" stops here.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return std::nullopt;
    // The name is shown in the terminal: a short plain piece of it.
    const QString display = qEnvironmentVariable("DISPLAY").left(40);
    if (display.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QStringLiteral("Korvani needs an X11 session: under Wayland (XWayland included) it cannot press "
                                  "keys in other apps. Log in to an X11 session and start it again.");
        return QStringLiteral("Korvani needs an X11 display and DISPLAY is not set: start it from an X11 desktop "
                              "session.");
    }
    // A null name makes xcb read DISPLAY itself, in full and not the shortened copy. xcb_connect()
    // does not return null on failure: the error is asked for separately, and even a failed
    // connection must be disconnected.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("Korvani cannot open the X11 display \"%1\": start it from an X11 desktop session.")
                .arg(display);
    return std::nullopt;
}
