#pragma once

#include "platform/SerialQueue.h"
#include "platform/Timer.h"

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
    explicit ScriptWatchdog(QJSEngine *engine);
    // Returns once the watch thread can no longer touch the engine.
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    // Before a call, on the engine's thread, with the call's limit.
    void begin(int limitMs);
    // After it: whether the limit cut the call short.
    bool end();

private:
    QJSEngine *m_engine;
    ThreadQueue m_watch;
    std::unique_ptr<Timer> m_timer; // watch thread
};
