/*
 * Finds out which application is in front, describes it, brings one forward and reports changes,
 * all over Qt's X connection. A change of the root window's active-window property reaches the
 * event filter, which reads the front application and compares it with m_lastActive before the
 * handler is queued. That member is shared by the focus events, the change report and the later
 * description, so each keeps it current. Names and icons come from desktop entries through
 * m_entries, whose answers may arrive after the first report; entryArrived() then describes the
 * active application again.
 */
#include "platform/x11/X11Workspace.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

// WM_CLASS holds the instance and then the class, each ending in a NUL.
std::pair<QString, QString> classOf(const X11Connection &x, xcb_window_t window)
{
    const std::optional<QByteArray> wmClass = x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!wmClass)
        return {};
    // "viewer\0Viewer\0" splits into "viewer", "Viewer" and an empty tail. A value without a NUL
    // gives an instance and an empty class, which callers treat as having no class.
    const QList<QByteArray> parts = wmClass->split('\0');
    return {parts.size() > 0 ? QString::fromLocal8Bit(parts[0]) : QString(),
            parts.size() > 1 ? QString::fromLocal8Bit(parts[1]) : QString()};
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
    m_state = m_x.atom("_NET_WM_STATE");
    m_fullScreen = m_x.atom("_NET_WM_STATE_FULLSCREEN");

    // Add property changes to what this connection already hears from the
    // root window (Qt selects its own events there).
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(m_x.connection, xcb_get_window_attributes(m_x.connection, m_x.root), nullptr);
    // Setting an event mask replaces the one this connection had, so the old bits must be kept;
    // without them Qt would stop hearing the root events it selected.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(m_x.connection, m_x.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x.connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Set before frontApp() below makes the first entry queries.
    m_entries.onAnswer = [this](const QStringList &) { entryArrived(); };
    // The application already in front is the starting point, so it is not reported as a change.
    // This comes last because it needs the atoms above.
    m_lastActive = frontApp();
}

// The root names a check window, and that window must name itself: if the root says 0x200, window
// 0x200 must say 0x200 too. A property left behind by a window manager that has ended points at a
// window that is gone, and so fails the second read.
bool X11Workspace::hasWindowManager() const
{
    const std::optional<quint32> check = m_x.value32(m_x.root, m_supportingCheck, XCB_ATOM_WINDOW);
    return check && m_x.value32(*check, m_supportingCheck, XCB_ATOM_WINDOW) == check;
}

xcb_window_t X11Workspace::activeWindow() const
{
    // A window manager's answer is final: when it names no active window, the input focus is not
    // tried instead.
    if (hasWindowManager())
        return m_x.value32(m_x.root, m_activeWindow, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
    return focusClient();
}

// Finds the application window that holds the input focus. The focus may sit on an inner window
// without a class, so this climbs from parent to parent until one has WM_CLASS. Reaching the root,
// a focus that follows the pointer, or a failed query ends the climb with no window.
xcb_window_t X11Workspace::focusClient() const
{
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

std::optional<qint64> X11Workspace::pidOf(xcb_window_t window) const
{
    // A pid of 0 counts as absent, so that windows carrying it are not taken for one process.
    if (const std::optional<quint32> pid = m_x.value32(window, m_pid, XCB_ATOM_CARDINAL); pid && *pid > 0)
        return qint64(*pid);
    return std::nullopt;
}

RunningApp X11Workspace::appOf(xcb_window_t window) const
{
    RunningApp app;
    app.window = window;
    app.pid = pidOf(window);
    const auto [instance, cls] = classOf(m_x, window);
    // Without a class the application keeps only its window and pid. With one, the class serves as
    // the name until an entry supplies a better one, so the name may change between two calls for
    // the same window.
    if (!cls.isEmpty()) {
        app.identifier = cls;
        const std::optional<DesktopEntry> entry = entryOf(window, app.pid, cls, instance);
        app.name = entry && !entry->name.isEmpty() ? entry->name : cls;
        if (entry && !entry->icon.isEmpty())
            app.icon = entry->icon;
    }
    return app;
}

// Tries the window's own class first, then the classes of other windows of the same process, and
// last the program file of the process. The first entry found wins.
std::optional<DesktopEntry> X11Workspace::entryOf(xcb_window_t window, std::optional<qint64> pid,
                                                  const QString &wmClass, const QString &wmInstance) const
{
    if (std::optional<DesktopEntry> entry = entryOfClass(wmClass, wmInstance))
        return entry;
    if (!pid)
        return std::nullopt;
    // A slideshow's window may have a class of its own that no entry names,
    // while its editor's window has one.
    for (const quint32 other : m_x.values32(m_x.root, m_clientList, XCB_ATOM_WINDOW)) {
        // The pid is known to be present here, so a window without one never matches.
        if (other == window || pidOf(other) != pid)
            continue;
        const auto [otherInstance, otherClass] = classOf(m_x, other);
        if (std::optional<DesktopEntry> entry = entryOfClass(otherClass, otherInstance))
            return entry;
    }
    // The link reads as empty when the process has ended or may not be inspected, for example
    // because it belongs to another user.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(*pid));
    if (program.isEmpty())
        return std::nullopt;
    // The first word of the key keeps programs and classes apart in the shared m_entries. No
    // answer and an answer of "no entry" both come out as absent. The look-up holds its own copy
    // of the path, so it does not depend on this call's variables.
    return m_entries
        .answer({QStringLiteral("program"), program}, [program] { return DesktopEntries::findByExec(program); })
        .value_or(std::nullopt);
}

std::optional<DesktopEntry> X11Workspace::entryOfClass(const QString &wmClass, const QString &wmInstance) const
{
    if (wmClass.isEmpty())
        return std::nullopt;
    // Reading the desktop entries takes a while: once per class is enough.
    return m_entries
        .answer({QStringLiteral("class"), wmClass, wmInstance},
                [wmClass, wmInstance] { return DesktopEntries::find(wmClass, wmInstance); })
        .value_or(std::nullopt);
}

std::optional<RunningApp> X11Workspace::frontApp() const
{
    if (!m_x)
        return std::nullopt;
    const xcb_window_t window = activeWindow();
    // The property can still name a window that has just closed, so its existence is checked
    // before it is described.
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

// Picks the window that stands for an application now: a full-screen window of its process first,
// then the remembered window if it is still listed, then the process's topmost one. The last case
// covers an application that closed the remembered window but has others open.
xcb_window_t X11Workspace::windowOf(const RunningApp &app) const
{
    const std::vector<quint32> clients = m_x.values32(m_x.root, m_clientList, XCB_ATOM_WINDOW);
    // With no client list to search, the remembered window is all there is to go by, and only its
    // existence can be checked.
    if (clients.empty())
        return windowExists(xcb_window_t(app.window)) ? xcb_window_t(app.window) : xcb_window_t(XCB_WINDOW_NONE);
    const bool listed = std::find(clients.begin(), clients.end(), quint32(app.window)) != clients.end();
    // Without a pid no other window can be tied to the application, so it is this window or none.
    if (!app.pid)
        return listed ? xcb_window_t(app.window) : xcb_window_t(XCB_WINDOW_NONE);
    // The list runs from bottom to top. A full-screen window is a running
    // slideshow: raising its editor instead would hide it.
    xcb_window_t topmost = XCB_WINDOW_NONE;
    // With an editor 10 and a full-screen show 11, both of process 42, asking for 10 gives 11.
    // Once the show has closed, 10 is returned again.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        if (pidOf(*it) != app.pid)
            continue;
        if (isFullScreen(*it))
            return *it;
        if (topmost == XCB_WINDOW_NONE)
            topmost = *it;
    }
    return listed ? xcb_window_t(app.window) : topmost;
}

bool X11Workspace::isFullScreen(xcb_window_t window) const
{
    const std::vector<quint32> states = m_x.values32(window, m_state, XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), quint32(m_fullScreen)) != states.end();
}

// Describes the application afresh, with what the desktop entries tell by now. It returns the
// given value unchanged when nothing better can be read, so a caller can compare the two to see
// whether there is news.
RunningApp X11Workspace::described(const RunningApp &app) const
{
    if (!m_x || !windowExists(xcb_window_t(app.window)))
        return app;
    RunningApp now = appOf(xcb_window_t(app.window));
    // A window id taken over by another process names another application.
    return now.pid == app.pid ? now : app;
}

bool X11Workspace::isTerminated(const RunningApp &app) const
{
    // Signal 0 delivers nothing and only tests for the process. Other errors do not mean it is
    // gone: EPERM, for one, comes from a living process of another user.
    if (app.pid && ::kill(pid_t(*app.pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process may live on after its last window closes; it counts as terminated then, as it does
    // without an X connection.
    return !m_x || windowOf(app) == XCB_WINDOW_NONE;
}

void X11Workspace::activate(const RunningApp &app)
{
    if (!m_x)
        return;
    const xcb_window_t window = windowOf(app);
    if (window == XCB_WINDOW_NONE)
        return;
    // With no window manager nobody would act on the message below, so the window is raised and
    // given the focus directly.
    if (!hasWindowManager()) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_x.connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(m_x.connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(m_x.connection);
        return;
    }
    // The braces zero the fields not set below, so no stray bytes are sent.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_activeWindow;
    // Source 2, a pager: the user asked for it, so the window manager does
    // not hold it back as focus stealing.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The message goes to the root window, with the event masks under which a window manager
    // listens there, and not to the window being activated.
    xcb_send_event(m_x.connection, 0, m_x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_x.connection);
}

bool X11Workspace::hasKeyboardFocus(const RunningApp &app) const
{
    if (!m_x)
        return false;
    // The server's input focus is asked here and not the window manager's active window, since it
    // is the focus that decides where typed keys go.
    const xcb_window_t client = focusClient();
    return client != XCB_WINDOW_NONE && sameApp(RunningApp{client, pidOf(client)}, app);
}

void X11Workspace::setActivationHandler(std::function<void(const RunningApp &)> handler)
{
    m_handler = std::move(handler);
}

void X11Workspace::setDescriptionHandler(std::function<void()> handler)
{
    m_describedHandler = std::move(handler);
}

bool X11Workspace::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The mask takes off the top bit, which marks events sent by another client, so that those are
    // recognised too.
    switch (event->response_type & 0x7f) {
    case XCB_FOCUS_IN: {
        // Only this process's own windows report focus here. One of them had
        // the focus, however briefly: the next other application to become
        // active is a change even if it was the last one.
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        // The grab and ungrab modes are left out: a keyboard grab causes such events without the
        // focus having moved to another window.
        const bool real = focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
        if (real && focus->event != m_x.root && focus->detail != XCB_NOTIFY_DETAIL_POINTER
            && focus->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && focus->detail != XCB_NOTIFY_DETAIL_NONE)
            m_lastActive = RunningApp{focus->event, QCoreApplication::applicationPid()};
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        if (change->window == m_x.root && change->atom == m_activeWindow)
            activeWindowChanged();
        break;
    }
    }
    // Nothing is ever held back, so Qt still handles each of these events itself.
    return false;
}

void X11Workspace::activeWindowChanged()
{
    // Read at once, each change: a quick switch read later would be lost.
    const std::optional<RunningApp> front = frontApp();
    // With no front application m_lastActive stays as it was, so going from one application to
    // none and back is not a change.
    if (!front || (m_lastActive && sameApp(*front, *m_lastActive)))
        return;
    m_lastActive = front;
    // Told on a later turn of the loop, not from inside the event filter.
    if (m_handler)
        QMetaObject::invokeMethod(
            &m_context,
            [this, app = *front] {
                if (m_handler)
                    m_handler(app);
            },
            Qt::QueuedConnection);
}

void X11Workspace::entryArrived()
{
    // The active application goes first, so m_lastActive is already up to date when the
    // description handler runs.
    reportActiveAgain();
    // An application that left the front before its entry came in is told of
    // only here.
    if (m_describedHandler)
        m_describedHandler();
}

void X11Workspace::reportActiveAgain()
{
    // Our own windows are not described; nor is a window that is gone.
    if (!m_lastActive || isThisApp(*m_lastActive))
        return;
    const RunningApp now = described(*m_lastActive);
    // An entry for some other application, or one that adds nothing, changes nothing here and the
    // handler stays silent.
    if (now == *m_lastActive)
        return;
    // Stored before the handler runs, so that the same description is not reported twice.
    m_lastActive = now;
    if (m_handler)
        m_handler(now);
}

std::unique_ptr<Workspace> makeSystemWorkspace()
{
    return std::make_unique<X11Workspace>();
}
