#include "tracking/ScriptWatchdog.h"

#include "platform/QtTimers.h"

#include <QJSEngine>

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine) : m_engine(engine), m_watch(QStringLiteral("app.korvani.scriptwatch"))
{
    m_watch.post([this] { m_timer = QtTimers::shared().oneShot([this] { m_engine->setInterrupted(true); }); });
}

ScriptWatchdog::~ScriptWatchdog()
{
    m_watch.post([this] { m_timer.reset(); });
    m_watch.drain();
}

void ScriptWatchdog::begin(int limitMs)
{
    // A limit that ran out just as the previous call returned may have left
    // the flag set; it does not concern this call.
    m_engine->setInterrupted(false);
    m_watch.post([this, limitMs] { m_timer->start(limitMs); });
}

bool ScriptWatchdog::end()
{
    m_watch.post([this] { m_timer->stop(); });
    const bool interrupted = m_engine->isInterrupted();
    m_engine->setInterrupted(false);
    return interrupted;
}
