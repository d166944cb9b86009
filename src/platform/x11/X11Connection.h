#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

typedef struct _XDisplay Display;

// Qt's own X connection, shared by the stand-ins that talk to the X server.
// Every member is null when the application does not run on X11 (offscreen,
// Wayland), and each stand-in then does nothing.
struct X11Connection
{
    Display *display = nullptr;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;

    explicit operator bool() const { return connection != nullptr; }

    static X11Connection qt();

    xcb_atom_t atom(const char *name) const;
    // A property's raw bytes; absent when the window or the property is gone
    // or has another type (XCB_ATOM_ANY accepts every type).
    std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    // The same in two steps, so that many reads share one round trip: send
    // every request first, then take every reply (each one exactly once).
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    std::optional<QByteArray> propertyReply(xcb_get_property_cookie_t request, xcb_atom_t type) const;
    // The 32-bit items of a property's bytes.
    static std::vector<quint32> items32(const QByteArray &bytes);
    // The first 32-bit value of a CARDINAL or WINDOW property.
    std::optional<quint32> value32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
    std::vector<quint32> values32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
};
