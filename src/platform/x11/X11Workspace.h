#pragma once

#include "platform/LookupCache.h"
#include "platform/Workspace.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>


// The workspace on EWMH: the front application is the window named by the
// root's _NET_ACTIVE_WINDOW (or, with no EWMH window manager, the window with
// the input focus), identified by its WM_CLASS class, its process by
// _NET_WM_PID, shown by the name and icon of a .desktop entry (else the
// class). Activation changes are read from the root's PropertyNotify events,
// one read per change. Desktop entries are read on a thread of their own:
// until an entry is in, its application goes by its class, the active
// application is reported again once what its entry says has come in, and
// the description handler hears of every entry that comes in.
class X11Workspace final : public Workspace, private QAbstractNativeEventFilter
{
public:
    X11Workspace();

    std::optional<RunningApp> frontApp() const override;
    bool isTerminated(const RunningApp &app) const override;
    RunningApp described(const RunningApp &app) const override;
    void activate(const RunningApp &app) override;
    bool hasKeyboardFocus(const RunningApp &app) const override;
    void setActivationHandler(std::function<void(const RunningApp &)> handler) override;
    void setDescriptionHandler(std::function<void()> handler) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void activeWindowChanged();
    // An answer from the entries has come in.
    void entryArrived();
    // The active application again, when the entries now say more of it.
    void reportActiveAgain();

    bool hasWindowManager() const;
    xcb_window_t activeWindow() const;
    // The window with the keyboard focus, or its nearest ancestor that says
    // which application it belongs to.
    xcb_window_t focusClient() const;
    RunningApp appOf(xcb_window_t window) const;
    std::optional<qint64> pidOf(xcb_window_t window) const;
    // The window through which to reach the application now: its topmost
    // full-screen window, else the one it was seen through while it is still
    // managed, else its topmost other window.
    xcb_window_t windowOf(const RunningApp &app) const;
    bool isFullScreen(xcb_window_t window) const;
    bool windowExists(xcb_window_t window) const;
    // The desktop entry for a window: its class's, else that of another
    // window of its process, else the one whose Exec runs its program.
    std::optional<DesktopEntry> entryOf(xcb_window_t window, std::optional<qint64> pid, const QString &wmClass,
                                        const QString &wmInstance) const;
    // The entry for a window class, once it is in; looked up once per class.
    std::optional<DesktopEntry> entryOfClass(const QString &wmClass, const QString &wmInstance) const;

    X11Connection m_x;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_fullScreen = XCB_ATOM_NONE;
    std::function<void(const RunningApp &)> m_handler;
    std::function<void()> m_describedHandler;
    std::optional<RunningApp> m_lastActive;
    QObject m_context; // queued calls die with the workspace
    // By {"class", class, instance} or {"program", path}.
    mutable LookupCache<QStringList, std::optional<DesktopEntry>> m_entries{QStringLiteral("app.korvani.entries")};
};
