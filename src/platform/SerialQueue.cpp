#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Queue threads whose queue was ended by its own work. Each stops after that
// work; it is waited for, and its context deleted, off that thread.
class EndingThreads final
{
public:
    static EndingThreads &shared()
    {
        static EndingThreads threads;
        return threads;
    }

    ~EndingThreads() { finish(false); }

    void adopt(std::unique_ptr<QThread> thread, QObject *context)
    {
        const std::lock_guard lock(m_mutex);
        m_threads.push_back({std::move(thread), context});
    }

    // Waits for the threads that have stopped, or for all of them.
    void finish(bool stoppedOnly)
    {
        std::vector<Ending> done;
        {
            const std::lock_guard lock(m_mutex);
            for (auto it = m_threads.begin(); it != m_threads.end();) {
                if (!stoppedOnly || it->thread->isFinished()) {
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
    m_thread->quit();
    if (QThread::currentThread() == m_thread.get()) {
        EndingThreads::shared().adopt(std::move(m_thread), m_context);
        return;
    }
    m_thread->wait();
    delete m_context;
    EndingThreads::shared().finish(true);
}

void ThreadQueue::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void ThreadQueue::drain()
{
    Q_ASSERT(QThread::currentThread() != m_thread.get());
    QMetaObject::invokeMethod(m_context, [] { }, Qt::BlockingQueuedConnection);
}
