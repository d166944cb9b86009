#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO put where another program's file would be, for readers that must
// never wait on one. A reader stuck opening it would hold the test for good,
// so once `patience` has passed the trap lets every such reader go (it opens
// the writing end and closes it again, which a waiting reader takes for an
// empty file) and remembers that it had to: the test fails instead of hanging.
class FifoTrap
{
public:
    explicit FifoTrap(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : m_path(QFile::encodeName(path)), m_made(::mkfifo(m_path.constData(), 0600) == 0)
    {
        m_watch = std::thread([this, patience] { watch(patience); });
    }
    ~FifoTrap()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_watch.join();
    }
    FifoTrap(const FifoTrap &) = delete;
    FifoTrap &operator=(const FifoTrap &) = delete;

    bool made() const { return m_made; }

    // Whether a reader was found waiting in it.
    bool heldAReader() const
    {
        const std::lock_guard lock(m_mutex);
        return m_held;
    }

private:
    void watch(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped.wait_for(lock, patience, [this] { return m_stop; }))
            return;
        while (!m_stop) {
            // Opening the writing end without blocking succeeds only while
            // a reader has the FIFO open, or waits to.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_held = true;
                ::close(fd);
            }
            m_stopped.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; });
        }
    }

    const QByteArray m_path;
    const bool m_made;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    bool m_held = false;
    std::thread m_watch;
};
