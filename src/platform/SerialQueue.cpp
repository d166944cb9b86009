#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

namespace {

class ThreadTimer final : public QueueTimer
{
public:
    ThreadTimer(int intervalMs, std::function<void()> tick)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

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

std::unique_ptr<QueueTimer> ThreadQueue::startRepeating(int intervalMs, std::function<void()> tick)
{
    Q_ASSERT(QThread::currentThread() == &m_thread);
    return std::make_unique<ThreadTimer>(intervalMs, std::move(tick));
}

void ThreadQueue::drain()
{
    Q_ASSERT(QThread::currentThread() != &m_thread);
    QMetaObject::invokeMethod(m_context, [] { }, Qt::BlockingQueuedConnection);
}
