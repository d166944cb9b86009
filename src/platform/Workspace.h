#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A running application as the desktop shows it: the window it was seen
// through, its process, its identifier (the window's class), its display name
// and its icon's theme name. All windows of one process are one application.
struct RunningApp
{
    quint64 window = 0;
    std::optional<qint64> pid = std::nullopt;
    std::optional<QString> identifier = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> icon = std::nullopt;
    bool operator==(const RunningApp &) const = default;
};

// The same application: the same process when both are known, else the same
// window.
inline bool sameApp(const RunningApp &a, const RunningApp &b)
{
    if (a.pid && b.pid)
        return *a.pid == *b.pid;
    return a.window == b.window;
}

// An application is this one when its process is ours.
inline bool isThisApp(const RunningApp &app)
{
    return app.pid == QCoreApplication::applicationPid();
}

// The desktop's applications: which one is in front, activating one, and
// being told when another becomes active. Main thread only.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // The application whose window is active; absent when none is.
    virtual std::optional<RunningApp> frontApp() const = 0;
    // True when none of the application's windows is left.
    virtual bool isTerminated(const RunningApp &app) const = 0;
    // The application as the desktop describes it now, seen through the same
    // window: its name may be known only once its other windows are there.
    // Unchanged when that window is gone.
    virtual RunningApp described(const RunningApp &app) const { return app; }
    // Brings the application forward and gives it the focus: its full-screen
    // window when it has one (a running slideshow), else the window it was
    // seen through.
    virtual void activate(const RunningApp &app) = 0;
    // Whether a key posted now goes to the application: the keyboard focus is
    // in one of its windows.
    virtual bool hasKeyboardFocus(const RunningApp &app) const
    {
        const std::optional<RunningApp> front = frontApp();
        return front && sameApp(*front, app);
    }
    // Called on the main thread each time another application becomes active,
    // and again when its name or icon is known only later; set once, kept for
    // the life of the workspace.
    virtual void setActivationHandler(std::function<void(const RunningApp &)> handler) = 0;
    // Called on the main thread each time more of what the desktop says of
    // its applications has come in: an application seen before, active or
    // not, may be `described` otherwise now. Set once, kept for the life of
    // the workspace. A workspace whose descriptions never change never calls
    // it.
    virtual void setDescriptionHandler(std::function<void()> handler) { (void)handler; }
};

// The X11 workspace on Qt's own connection; without an X display it sees no
// application and activates nothing.
std::unique_ptr<Workspace> makeSystemWorkspace();
