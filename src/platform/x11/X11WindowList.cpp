/*
 * Lists the windows the user can see, front to back, with their bounds and process ids.
 * stackingOrder() gives the window ids, request() sends all questions about one window, and
 * windowFrom() later turns the replies into an entry or drops the window. Sending and reading are
 * kept apart so that the whole list waits about as long as a single window would. The atoms are
 * looked up once in the constructor and only read after that.
 */
#include "platform/x11/X11WindowList.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// xcb allocates replies with malloc, so they must go to free() and not to delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// An absent property contains nothing, so a window that states no type or state passes as an
// ordinary one.
bool contains(const std::optional<QByteArray> &atoms, xcb_atom_t atom)
{
    if (!atoms)
        return false;
    const std::vector<quint32> items = X11Connection::items32(*atoms);
    return std::find(items.begin(), items.end(), atom) != items.end();
}

} // namespace

// What is asked about one window; every window's requests are sent before
// the first reply is awaited.
struct X11WindowList::Requests
{
    // Each cookie stands for one reply that windowFrom() must take exactly once.
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t state;
    xcb_get_property_cookie_t pid;
};

X11WindowList::X11WindowList() : m_x(X11Connection::qt())
{
    if (!m_x)
        return;
    // Each look-up is a round trip, so it is done once per object. Without a connection the atoms
    // stay XCB_ATOM_NONE, and onScreenWindows() returns before using them.
    m_stacking = m_x.atom("_NET_CLIENT_LIST_STACKING");
    m_pid = m_x.atom("_NET_WM_PID");
    m_type = m_x.atom("_NET_WM_WINDOW_TYPE");
    m_desktopType = m_x.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    m_state = m_x.atom("_NET_WM_STATE");
    m_hiddenState = m_x.atom("_NET_WM_STATE_HIDDEN");
}

std::optional<std::vector<OnScreenWindow>> X11WindowList::onScreenWindows() const
{
    if (!m_x)
        return std::nullopt;
    // Absent means the windows could not be read; an empty list means there are none. Callers can
    // tell the two apart.
    const auto order = stackingOrder();
    if (!order)
        return std::nullopt;

    std::vector<Requests> requests;
    requests.reserve(order->size());
    // A window manager that is just starting can list a window twice (once
    // from its start-up scan, once from the map request); each counts once,
    // where it stands frontmost.
    std::set<xcb_window_t> seen;
    // Walking from the end turns bottom-to-top into front-to-back. A list of 5, 7, 5 asks about 5
    // and then 7, and skips the second 5.
    for (auto window = order->rbegin(); window != order->rend(); ++window)
        if (seen.insert(*window).second)
            requests.push_back(request(*window));
    std::vector<OnScreenWindow> windows;
    // With 20 windows, 120 requests are already on their way here, so the first reply is the main
    // wait. Reading in the order of sending keeps the list front to back.
    for (const Requests &window : requests)
        if (const std::optional<OnScreenWindow> entry = windowFrom(window))
            windows.push_back(*entry);
    return windows;
}

std::optional<std::vector<xcb_window_t>> X11WindowList::stackingOrder() const
{
    // An empty list is the window manager's answer too: no fallback then.
    if (const std::optional<QByteArray> list = m_x.property(m_x.root, m_stacking, XCB_ATOM_WINDOW))
        return X11Connection::items32(*list);

    // The server also lists children from bottom to top, so both sources give the same order.
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_x.connection, xcb_query_tree(m_x.connection, m_x.root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // The children lie inside the reply, so they are copied before it is freed.
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

X11WindowList::Requests X11WindowList::request(xcb_window_t window) const
{
    xcb_connection_t *c = m_x.connection;
    // The order here must match the fields of Requests: several share a cookie type, so a swap
    // would still compile. Translating the point 0, 0 gives the window's corner on the root, since
    // its own geometry is relative to its parent, often a window manager's frame.
    return Requests{
        xcb_get_window_attributes(c, window),
        xcb_get_geometry(c, window),
        xcb_translate_coordinates(c, window, m_x.root, 0, 0),
        m_x.requestProperty(window, m_type, XCB_ATOM_ATOM),
        m_x.requestProperty(window, m_state, XCB_ATOM_ATOM),
        m_x.requestProperty(window, m_pid, XCB_ATOM_CARDINAL),
    };
}

std::optional<OnScreenWindow> X11WindowList::windowFrom(const Requests &requests) const
{
    // Every reply is taken, whatever the first ones say, so that none is
    // left waiting on the connection.
    xcb_connection_t *c = m_x.connection;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, requests.attributes, nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, requests.geometry, nullptr));
    const ReplyPtr<xcb_translate_coordinates_reply_t> position(
        xcb_translate_coordinates_reply(c, requests.position, nullptr));
    const std::optional<QByteArray> type = m_x.propertyReply(requests.type, XCB_ATOM_ATOM);
    const std::optional<QByteArray> state = m_x.propertyReply(requests.state, XCB_ATOM_ATOM);
    const std::optional<QByteArray> pid = m_x.propertyReply(requests.pid, XCB_ATOM_CARDINAL);

    // A window that vanished meanwhile has no attributes, geometry or position.
    if (!attributes || !geometry || !position || !position->same_screen)
        return std::nullopt;
    // Viewable means that the window and all its ancestors are mapped. An input-only window is
    // never drawn.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return std::nullopt;
    // The desktop window lies behind all others, and the hidden state marks windows such as
    // minimized ones.
    if (contains(type, m_desktopType) || contains(state, m_hiddenState))
        return std::nullopt;

    OnScreenWindow window;
    // A window at 1, 24 inside a frame at 100, 50 gets the position 101, 74 here; the frame itself
    // is not part of the bounds.
    window.bounds = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
    // A window that does not tell its process is still listed, only without a pid.
    if (pid) {
        if (const std::vector<quint32> values = X11Connection::items32(*pid); !values.empty())
            window.pid = qint64(values.front());
    }
    return window;
}
