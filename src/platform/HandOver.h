#pragma once

#include "platform/SerialQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Carries values from a serial queue to another thread, one unit of work per
// value while fewer than `bound` are on their way, so a receiver that keeps up
// sees every value. When the receiver falls behind, a value that may be merged
// waits in a single slot, where the next such value replaces it, and goes once
// one on the way has arrived; a value that must arrive goes at once and
// replaces the waiting one, which it supersedes. So what is on the way stays
// bounded (by `bound` plus the values that must arrive) and no value that must
// arrive is lost.
//
// Lives on the sender queue: made there or before use, offered to there. Each
// arrival is reported back to the sender queue as a posted message; the
// hand-over does not keep that queue alive.
template<typename T>
class HandOver final : public std::enable_shared_from_this<HandOver<T>>
{
public:
    // Runs work on the receiver's thread; work it drops is taken as never
    // arriving, and the hand-over stays at its bound.
    using Post = std::function<void(std::function<void()>)>;
    using Receive = std::function<void(const T &)>;

    static std::shared_ptr<HandOver> make(std::weak_ptr<SerialQueue> senderQueue, Post post, Receive receive,
                                          int bound)
    {
        return std::shared_ptr<HandOver>(
                new HandOver(std::move(senderQueue), std::move(post), std::move(receive), bound));
    }

    void offer(T value, bool mustArrive)
    {
        if (mustArrive) {
            m_waiting.reset();
            send(std::move(value));
        } else if (m_onTheWay < m_bound) {
            send(std::move(value));
        } else {
            m_waiting = std::move(value);
        }
    }

    int onTheWay() const { return m_onTheWay; }
    bool hasWaiting() const { return m_waiting.has_value(); }

private:
    HandOver(std::weak_ptr<SerialQueue> senderQueue, Post post, Receive receive, int bound)
        : m_senderQueue(std::move(senderQueue)), m_post(std::move(post)), m_receive(std::move(receive)),
          m_bound(bound < 1 ? 1 : bound)
    {
    }

    void send(T value)
    {
        ++m_onTheWay;
        std::weak_ptr<HandOver> weak = this->weak_from_this();
        m_post([weak, receive = m_receive, queue = m_senderQueue, value = std::move(value)] {
            receive(value);
            SerialQueue::postTo(queue, [weak] {
                if (auto self = weak.lock())
                    self->arrived();
            });
        });
    }

    void arrived()
    {
        --m_onTheWay;
        if (m_waiting && m_onTheWay < m_bound) {
            T next = std::move(*m_waiting);
            m_waiting.reset();
            send(std::move(next));
        }
    }

    std::weak_ptr<SerialQueue> m_senderQueue;
    Post m_post;
    Receive m_receive;
    int m_bound;
    int m_onTheWay = 0;
    std::optional<T> m_waiting;
};
