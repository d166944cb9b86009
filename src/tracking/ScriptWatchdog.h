#pragma once

#include "platform/SerialQueue.h"

#include <QTimer>

#include <cstdint>
#include <memory>

class QJSEngine;

// Bounds every call into one script engine. The engine's own thread brackets
// each call with begin() and end(); a thread of the watchdog's own interrupts
// the engine when a call runs past the limit, which ends even a loop that
// never returns. Only the interrupt flag (thread-safe in QJSEngine) is shared.
class ScriptWatchdog final
{
public:
    ScriptWatchdog(QJSEngine *engine, int limitMs);
    // Returns once the watch thread can no longer touch the engine.
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    int limitMs() const { return m_limitMs; }

    // Before a call, on the engine's thread.
    void begin();
    // After it: whether the limit cut the call short.
    bool end();

private:
    QJSEngine *m_engine;
    int m_limitMs;
    ThreadQueue m_watch;
    std::unique_ptr<QTimer> m_timer; // watch thread
};
