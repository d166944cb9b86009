#include "tracking/ScriptWatchdog.h"

#include <QJSEngine>

ScriptWatchdog::ScriptWatchdog(QJSEngine *engine, int limitMs)
    : m_engine(engine), m_limitMs(limitMs), m_watch(QStringLiteral("app.korvani.scriptwatch"))
{
    m_watch.post([this] {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { m_engine->setInterrupted(true); });
    });
}

ScriptWatchdog::~ScriptWatchdog()
{
    m_watch.post([this] { m_timer.reset(); });
    m_watch.drain();
}

void ScriptWatchdog::begin()
{
    // A limit that ran out just as the previous call returned may have left
    // the flag set; it does not concern this call.
    m_engine->setInterrupted(false);
    m_watch.post([this] { m_timer->start(m_limitMs); });
}

bool ScriptWatchdog::end()
{
    m_watch.post([this] { m_timer->stop(); });
    const bool interrupted = m_engine->isInterrupted();
    m_engine->setInterrupted(false);
    return interrupted;
}
