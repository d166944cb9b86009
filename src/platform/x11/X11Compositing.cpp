/*
 * Tells whether a compositing manager is running by asking the X server who owns the screen's
 * compositing selection. Each call asks afresh, and the answer is false without an X11 connection.
 */
#include "platform/Compositing.h"
#include "platform/x11/X11Connection.h"

#include <QByteArray>

#include <cstdlib>

bool compositorRunning()
{
    const X11Connection x = X11Connection::qt();
    if (!x)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<n> of the screen
    // it composites, n being the screen's number.
    int number = 0;
    // The iterator goes through the screens in number order, so a root that matches on the first
    // one leaves 0 and gives the name _NET_WM_CM_S0.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.connection)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == x.root)
            break;
    }
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(number);
    const xcb_atom_t selection = x.atom(name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(x.connection, xcb_get_selection_owner(x.connection, selection), nullptr);
    // A failed request gives a null reply, which counts as no owner.
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}
