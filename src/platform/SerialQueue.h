#pragma once

#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QObject;

// A serial queue: work posted to it runs one item at a time, in the order it
// was posted, on the queue's own thread. Posting is allowed from any thread.
// Timers made while on the queue fire on it.
//
// A queue has one owner, who ends it from another thread once its work is
// done. What lives on a queue, and the work it posts, refers to queues through
// weak pointers, so a queue never goes with the last piece of its own work.
class SerialQueue
{
public:
    virtual ~SerialQueue() = default;

    virtual void post(std::function<void()> work) = 0;

    // Waits until everything posted so far has run. Never called on the queue
    // itself.
    virtual void drain() = 0;

    // Posts to the queue while it still exists; false when it is gone.
    static bool postTo(const std::weak_ptr<SerialQueue> &queue, std::function<void()> work);
};

// A serial queue with a thread of its own, named after the queue's label.
// Work still waiting when it ends is dropped, without running; the work that
// runs sees the end as QThread::isInterruptionRequested() and may return
// early.
class ThreadQueue final : public SerialQueue
{
public:
    explicit ThreadQueue(const QString &label, QThread::Priority priority = QThread::InheritPriority);
    // Waits for the work that runs. Ended by its own work, which cannot wait
    // for itself, the thread stops after that work and is waited for later:
    // when another queue ends, and at the latest when the process ends.
    ~ThreadQueue() override;
    ThreadQueue(const ThreadQueue &) = delete;
    ThreadQueue &operator=(const ThreadQueue &) = delete;

    // Ends the queue without waiting for the work that runs, which may never
    // return (a read from a stalled network folder). Its thread stops after
    // that work and is waited for later, as above; one still running when the
    // process ends is left to the end of the process.
    static void abandon(std::unique_ptr<ThreadQueue> queue);

    void post(std::function<void()> work) override;
    void drain() override;

    // The object whose thread runs the queue's work (for queued Qt calls).
    QObject *context() const { return m_context; }

private:
    std::unique_ptr<QThread> m_thread;
    QObject *m_context;
};
