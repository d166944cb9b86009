#pragma once

#include "platform/Workspace.h"
#include "platform/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <map>
#include <utility>

// The workspace on EWMH: the front application is the window named by the
// root's _NET_ACTIVE_WINDOW (or, with no EWMH window manager, the window with
// the input focus), identified by its WM_CLASS class, its process by
// _NET_WM_PID, shown by the name of its .desktop entry (else the class).
// Activation changes are read from the root's PropertyNotify events.
class X11Workspace final : public Workspace, private QAbstractNativeEventFilter
{
public:
    X11Workspace();

    std::optional<RunningApp> frontApp() const override;
    bool isTerminated(const RunningApp &app) const override;
    void activate(const RunningApp &app) override;
    void setActivationHandler(std::function<void(const RunningApp &)> handler) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void activeWindowChanged();

    bool hasWindowManager() const;
    xcb_window_t activeWindow() const;
    RunningApp appOf(xcb_window_t window) const;
    // The window through which to reach the application now: the one it was
    // seen through while it is still managed, else its topmost other window.
    xcb_window_t windowOf(const RunningApp &app) const;
    bool windowExists(xcb_window_t window) const;
    // The display name for a window class, looked up once per class.
    QString nameOf(const QString &wmClass, const QString &wmInstance) const;

    X11Connection m_x;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_supportingCheck = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    std::function<void(const RunningApp &)> m_handler;
    std::optional<RunningApp> m_lastActive;
    bool m_checkQueued = false;
    QObject m_context; // queued checks die with the workspace
    mutable std::map<std::pair<QString, QString>, QString> m_names;
};
