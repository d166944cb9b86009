#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A gate between threads: it opens once and stays open. A wait gives up after
// its bound, so a gate that never opens fails the test instead of hanging it.
class Latch
{
public:
    void open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

    // Whether the gate opened within `bound`.
    [[nodiscard]] bool wait(std::chrono::milliseconds bound = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_mutex);
        return m_opened.wait_for(lock, bound, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};
