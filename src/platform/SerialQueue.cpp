#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QObject>

ThreadQueue::ThreadQueue(const QString &label, QThread::Priority priority) : m_context(new QObject)
{
    m_thread.setObjectName(label);
    m_context->moveToThread(&m_thread);
    m_thread.start(priority);
}

ThreadQueue::~ThreadQueue()
{
    m_thread.quit();
    m_thread.wait();
    delete m_context;
}

void ThreadQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void ThreadQueue::drain()
{
    Q_ASSERT(QThread::currentThread() != &m_thread);
    QMetaObject::invokeMethod(m_context, [] { }, Qt::BlockingQueuedConnection);
}
