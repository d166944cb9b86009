#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A running application as the desktop shows it: the window it was seen
// through, its process, its identifier (the window's class) and its display
// name.
struct RunningApp
{
    quint64 window = 0;
    std::optional<qint64> pid;
    std::optional<QString> identifier;
    std::optional<QString> name;
    bool operator==(const RunningApp &) const = default;
};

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
    // Brings the application's window forward and gives it the focus.
    virtual void activate(const RunningApp &app) = 0;
    // Called on the main thread each time another application becomes active;
    // set once, kept for the life of the workspace.
    virtual void setActivationHandler(std::function<void(const RunningApp &)> handler) = 0;
};

// The X11 workspace on Qt's own connection; without an X display it sees no
// application and activates nothing.
std::unique_ptr<Workspace> makeSystemWorkspace();
