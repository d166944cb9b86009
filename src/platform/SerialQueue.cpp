#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Queue threads whose queue was ended by its own work, or abandoned to work
// that may never return. Each stops after that work; it is waited for, and
// its context deleted, off that thread.
class EndingThreads final
{
public:
    static EndingThreads &shared()
    {
        static EndingThreads threads;
        return threads;
    }

    // At the end of the process: an abandoned thread still running is left
    // to it, with its context; waiting would never end.
    ~EndingThreads()
    {
        finish(false);
        for (Ending &ending : m_threads) {
            [[maybe_unused]] QThread *left = ending.thread.release();
        }
    }

    void adopt(std::unique_ptr<QThread> thread, QObject *context, bool abandoned)
    {
        const std::lock_guard lock(m_mutex);
        m_threads.push_back({std::move(thread), context, abandoned});
    }

    // Waits for the threads that have stopped, or for all but the abandoned
    // ones still running.
    void finish(bool stoppedOnly)
    {
        std::vector<Ending> done;
        {
            const std::lock_guard lock(m_mutex);
            for (auto it = m_threads.begin(); it != m_threads.end();) {
                const bool mayWait = !stoppedOnly && !it->abandoned;
                if (mayWait || it->thread->isFinished()) {
                    done.push_back(std::move(*it));
                    it = m_threads.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (Ending &ending : done) {
            ending.thread->wait();
            delete ending.context;
        }
    }

private:
    struct Ending
    {
        std::unique_ptr<QThread> thread;
        QObject *context;
        bool abandoned;
    };

    std::mutex m_mutex;
    std::vector<Ending> m_threads;
};

} // namespace

bool SerialQueue::postTo(const std::weak_ptr<SerialQueue> &queue, std::function<void()> work)
{
    const std::shared_ptr<SerialQueue> alive = queue.lock();
    if (!alive)
        return false;
    alive->post(std::move(work));
    return true;
}

ThreadQueue::ThreadQueue(const QString &label, QThread::Priority priority)
    : m_thread(std::make_unique<QThread>()), m_context(new QObject)
{
    EndingThreads::shared(); // made first, so it outlives every queue
    m_thread->setObjectName(label);
    m_context->moveToThread(m_thread.get());
    m_thread->start(priority);
}

ThreadQueue::~ThreadQueue()
{
    if (!m_thread)
        return;
    // Qt would deliver every event already posted before its loop looks at
    // quit(): the waiting work sees the request and returns at once.
    m_thread->requestInterruption();
    m_thread->quit();
    if (QThread::currentThread() == m_thread.get()) {
        EndingThreads::shared().adopt(std::move(m_thread), m_context, false);
        return;
    }
    m_thread->wait();
    delete m_context;
    EndingThreads::shared().finish(true);
}

void ThreadQueue::abandon(std::unique_ptr<ThreadQueue> queue)
{
    if (!queue)
        return;
    queue->m_thread->requestInterruption();
    queue->m_thread->quit();
    EndingThreads::shared().adopt(std::move(queue->m_thread), queue->m_context, true);
    EndingThreads::shared().finish(true);
}

void ThreadQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(
            m_context,
            [work = std::move(work)] {
                if (!QThread::currentThread()->isInterruptionRequested())
                    work();
            },
            Qt::QueuedConnection);
}

void ThreadQueue::drain()
{
    Q_ASSERT(QThread::currentThread() != m_thread.get());
    QMetaObject::invokeMethod(m_context, [] { }, Qt::BlockingQueuedConnection);
}
