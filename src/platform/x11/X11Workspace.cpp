#include "platform/x11/X11Workspace.h"

#include "platform/x11/DesktopEntries.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

// The same application: the same process when both are known, else the same
// window.
bool sameApp(const RunningApp &a, const RunningApp &b)
{
    if (a.pid && b.pid)
        return *a.pid == *b.pid && a.identifier == b.identifier;
    return a.window == b.window;
}

} // namespace

X11Workspace::X11Workspace() : m_x(X11Connection::qt())
{
    if (!m_x)
        return;
    m_activeWindow = m_x.atom("_NET_ACTIVE_WINDOW");
    m_supportingCheck = m_x.atom("_NET_SUPPORTING_WM_CHECK");
    m_pid = m_x.atom("_NET_WM_PID");
    m_clientList = m_x.atom("_NET_CLIENT_LIST_STACKING");

    // Add property changes to what this connection already hears from the
    // root window (Qt selects its own events there).
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(m_x.connection, xcb_get_window_attributes(m_x.connection, m_x.root), nullptr);
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(m_x.connection, m_x.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x.connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_lastActive = frontApp();
}

bool X11Workspace::hasWindowManager() const
{
    const std::optional<quint32> check = m_x.value32(m_x.root, m_supportingCheck, XCB_ATOM_WINDOW);
    return check && m_x.value32(*check, m_supportingCheck, XCB_ATOM_WINDOW) == check;
}

xcb_window_t X11Workspace::activeWindow() const
{
    if (hasWindowManager())
        return m_x.value32(m_x.root, m_activeWindow, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
    // No window manager: the focus window, or the nearest ancestor that says
    // which application it belongs to.
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(m_x.connection, xcb_get_input_focus(m_x.connection), nullptr);
    xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(focus);
    while (window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != m_x.root) {
        if (m_x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING))
            return window;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_x.connection, xcb_query_tree(m_x.connection, window), nullptr);
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
    }
    return XCB_WINDOW_NONE;
}

RunningApp X11Workspace::appOf(xcb_window_t window) const
{
    RunningApp app;
    app.window = window;
    if (const std::optional<quint32> pid = m_x.value32(window, m_pid, XCB_ATOM_CARDINAL); pid && *pid > 0)
        app.pid = qint64(*pid);
    // WM_CLASS holds the instance and then the class, each ending in a NUL.
    if (const std::optional<QByteArray> wmClass = m_x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)) {
        const QList<QByteArray> parts = wmClass->split('\0');
        const QString instance = parts.size() > 0 ? QString::fromLocal8Bit(parts[0]) : QString();
        const QString cls = parts.size() > 1 ? QString::fromLocal8Bit(parts[1]) : QString();
        if (!cls.isEmpty()) {
            app.identifier = cls;
            app.name = nameOf(cls, instance);
        }
    }
    return app;
}

QString X11Workspace::nameOf(const QString &wmClass, const QString &wmInstance) const
{
    const auto key = std::make_pair(wmClass, wmInstance);
    if (const auto found = m_names.find(key); found != m_names.end())
        return found->second;
    // Reading the desktop entries takes a while: once per class is enough.
    const std::optional<DesktopEntry> entry = DesktopEntries::find(wmClass, wmInstance);
    const QString name = entry && !entry->name.isEmpty() ? entry->name : wmClass;
    m_names.emplace(key, name);
    return name;
}

std::optional<RunningApp> X11Workspace::frontApp() const
{
    if (!m_x)
        return std::nullopt;
    const xcb_window_t window = activeWindow();
    if (window == XCB_WINDOW_NONE || !windowExists(window))
        return std::nullopt;
    return appOf(window);
}

bool X11Workspace::windowExists(xcb_window_t window) const
{
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(m_x.connection, xcb_get_window_attributes(m_x.connection, window), nullptr);
    std::free(reply);
    return reply != nullptr;
}

xcb_window_t X11Workspace::windowOf(const RunningApp &app) const
{
    const std::vector<quint32> clients = m_x.values32(m_x.root, m_clientList, XCB_ATOM_WINDOW);
    if (clients.empty())
        return windowExists(xcb_window_t(app.window)) ? xcb_window_t(app.window) : xcb_window_t(XCB_WINDOW_NONE);
    if (std::find(clients.begin(), clients.end(), quint32(app.window)) != clients.end())
        return xcb_window_t(app.window);
    if (!app.pid)
        return XCB_WINDOW_NONE;
    // The list runs from bottom to top.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if (sameApp(appOf(*it), app))
            return *it;
    return XCB_WINDOW_NONE;
}

bool X11Workspace::isTerminated(const RunningApp &app) const
{
    if (app.pid && ::kill(pid_t(*app.pid), 0) != 0 && errno == ESRCH)
        return true;
    return !m_x || windowOf(app) == XCB_WINDOW_NONE;
}

void X11Workspace::activate(const RunningApp &app)
{
    if (!m_x)
        return;
    const xcb_window_t window = windowOf(app);
    if (window == XCB_WINDOW_NONE)
        return;
    if (!hasWindowManager()) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_x.connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(m_x.connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(m_x.connection);
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_activeWindow;
    // Source 2, a pager: the user asked for it, so the window manager does
    // not hold it back as focus stealing.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_x.connection, 0, m_x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_x.connection);
}

void X11Workspace::setActivationHandler(std::function<void(const RunningApp &)> handler)
{
    m_handler = std::move(handler);
}

bool X11Workspace::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window == m_x.root && change->atom == m_activeWindow && !m_checkQueued) {
        // Read the new state after the event, on a later turn of the loop.
        m_checkQueued = true;
        QTimer::singleShot(0, &m_context, [this] { activeWindowChanged(); });
    }
    return false;
}

void X11Workspace::activeWindowChanged()
{
    m_checkQueued = false;
    const std::optional<RunningApp> front = frontApp();
    if (!front || (m_lastActive && sameApp(*front, *m_lastActive)))
        return;
    m_lastActive = front;
    if (m_handler)
        m_handler(*front);
}

std::unique_ptr<Workspace> makeSystemWorkspace()
{
    return std::make_unique<X11Workspace>();
}
