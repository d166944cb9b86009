#pragma once

#include <QObject>
#include <QThread>

#include <functional>

// A serial queue on a thread of its own ("app.korvani.applescript"): posted
// work runs there one task after another, in the order posted. Destroying the
// queue lets the running task finish and drops the rest.
class ScriptQueue final
{
public:
    ScriptQueue();
    ~ScriptQueue();
    ScriptQueue(const ScriptQueue &) = delete;
    ScriptQueue &operator=(const ScriptQueue &) = delete;

    void post(std::function<void()> work);

private:
    QThread m_thread;
    QObject m_context;
};
