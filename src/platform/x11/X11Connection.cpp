/*
 * Borrows the display and connection that Qt already holds and wraps atom look-ups and property
 * reads on them. A read sends a request, takes its reply as raw bytes, and items32() cuts those
 * into 32-bit items for values32() and value32(). Nothing is owned or closed here, so copies are
 * cheap. The requests do not check the connection themselves: test the object first.
 */
#include "platform/x11/X11Connection.h"

#include "platform/DisplayConnection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

X11Connection X11Connection::qt()
{
    X11Connection x;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *native = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // All of these are checked before a field is set, so the result is either wholly filled or
    // wholly null.
    if (!native || !native->display() || !native->connection())
        return x;
    x.display = native->display();
    x.connection = native->connection();
    x.root = DefaultRootWindow(x.display);
    return x;
}

// Waits for a round trip, so callers do well to keep the result. The 0 means "not only if it
// exists": an unknown name is created, and XCB_ATOM_NONE comes back only when the request failed.
xcb_atom_t X11Connection::atom(const char *name) const
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::optional<QByteArray> X11Connection::property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    return propertyReply(requestProperty(window, property, type), type);
}

xcb_get_property_cookie_t X11Connection::requestProperty(xcb_window_t window, xcb_atom_t property,
                                                         xcb_atom_t type) const
{
    // The length counts 32-bit units: 65536 of them, or 262144 bytes, is the most that one read
    // returns.
    return xcb_get_property(connection, 0, window, property, type, 0, 1 << 16);
}

std::optional<QByteArray> X11Connection::propertyReply(xcb_get_property_cookie_t request, xcb_atom_t type) const
{
    // Errors (a window that is gone) come back here, not to an error handler.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, request, nullptr);
    std::optional<QByteArray> bytes;
    // A property that is not set still gets a reply, with type XCB_ATOM_NONE. One that is set but
    // empty passes this test and gives an empty array, which is not the same as an absent one.
    if (reply && reply->type != XCB_ATOM_NONE && (type == XCB_ATOM_ANY || reply->type == type))
        // The length is already in bytes, whatever the item width.
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

std::vector<quint32> X11Connection::items32(const QByteArray &bytes)
{
    // The division drops an incomplete last item: 10 bytes give 2 values.
    std::vector<quint32> values(size_t(bytes.size()) / sizeof(quint32));
    // An empty vector's data() may be null, which memcpy must never get.
    if (!values.empty())
        std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(quint32));
    return values;
}

std::vector<quint32> X11Connection::values32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    const std::optional<QByteArray> bytes = this->property(window, property, type);
    return bytes ? items32(*bytes) : std::vector<quint32>();
}

std::optional<quint32> X11Connection::value32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
{
    const std::vector<quint32> values = values32(window, property, type);
    if (values.empty())
        return std::nullopt;
    return values.front();
}

// Also false when there is no X11 connection at all. An xcb connection that has failed stays in
// error, so a true answer does not turn back.
bool displayConnectionBroken()
{
    const X11Connection x = X11Connection::qt();
    return x && xcb_connection_has_error(x.connection) != 0;
}
