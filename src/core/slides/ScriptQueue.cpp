/*
 * Runs posted work on a separate thread by queueing each call to an object that lives there.
 */
#include "core/slides/ScriptQueue.h"

ScriptQueue::ScriptQueue()
{
    m_thread.setObjectName(QStringLiteral("app.korvani.applescript"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
}

ScriptQueue::~ScriptQueue()
{
    m_thread.quit();
    // Destroying a QThread that is still running would abort the program.
    m_thread.wait();
}

void ScriptQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(&m_context, std::move(work), Qt::QueuedConnection);
}
