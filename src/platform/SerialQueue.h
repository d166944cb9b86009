#pragma once

#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QObject;

// A serial queue: work posted to it runs one item at a time, in the order it
// was posted, on the queue's own thread. Posting is allowed from any thread.
// Timers made while on the queue fire on it.
class SerialQueue
{
public:
    virtual ~SerialQueue() = default;

    virtual void post(std::function<void()> work) = 0;

    // Waits until everything posted so far has run. Never called on the queue
    // itself.
    virtual void drain() = 0;
};

// A serial queue with a thread of its own, named after the queue's label.
class ThreadQueue final : public SerialQueue
{
public:
    explicit ThreadQueue(const QString &label, QThread::Priority priority = QThread::InheritPriority);
    ~ThreadQueue() override;
    ThreadQueue(const ThreadQueue &) = delete;
    ThreadQueue &operator=(const ThreadQueue &) = delete;

    void post(std::function<void()> work) override;
    void drain() override;

    // The object whose thread runs the queue's work (for queued Qt calls).
    QObject *context() const { return m_context; }

private:
    QThread m_thread;
    QObject *m_context;
};
