#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// What ends the process from outside, turned into an orderly end on the main
// thread: SIGTERM, SIGINT and SIGHUP (logout, kill, a closed terminal) reach
// the event loop through a self-pipe and call `end`; the loss of the display,
// on which Qt ends the process at once, calls `displayLost` on the way out and
// then ends the process with status 0 before any static state is torn down
// (threads still running would find it gone). One instance at a time, made
// and destroyed on the main thread.
class ProcessEnd : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        // Ends the program through the event loop.
        std::function<void()> end;
        // Whether the display connection is gone.
        std::function<bool()> displayBroken;
        // Records what must not be lost; the event loop will not run again.
        std::function<void()> displayLost;
        // Ends the process at once with this status (tests watch it
        // instead); _exit when empty.
        std::function<void(int)> exitNow;
    };

    explicit ProcessEnd(Actions actions, QObject *parent = nullptr);
    ~ProcessEnd() override;

    ProcessEnd(const ProcessEnd &) = delete;
    ProcessEnd &operator=(const ProcessEnd &) = delete;

    // When the display is gone (asked on the main thread only): records
    // through `displayLost` and ends the process with status 0. Called on
    // every Qt warning and at exit.
    static void endIfDisplayLost();

    // Once the program has chosen to end and its records are written: the
    // process ends with status 0 within `ms` even when the teardown waits for
    // a thread that never answers (a camera stuck in its driver), which is
    // left behind; such an end is said in a line on standard error. The
    // first call counts. The sanitizer build's leak check at the very end is
    // not counted.
    static void endWithin(int ms);
    // What the teardown gets after the event loop has ended.
    static constexpr int teardownLimitMs = 1500;

private:
    void signalled();

    Actions m_actions;
    QSocketNotifier *m_notifier = nullptr;
};
