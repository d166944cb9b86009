#pragma once

#include "platform/QtTimers.h"
#include "platform/SerialQueue.h"
#include "platform/Timer.h"
#include "platform/Timers.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

// Answers worked out from other programs' files (desktop entries, icons) on
// a thread of their own, and kept. Such a file can hold its reader for good
// (one on a stalled network folder), so the main thread asks and never waits:
// an answer not in yet is absent, and the question goes to the thread once.
// Questions are worked out one at a time, in the order asked; one that takes
// longer than `stuckAfterMs` is left to its thread, and the questions after it
// go to a new one. Main thread only; answers cross as copies.
template <typename Question, typename Answer>
class LookupCache
{
public:
    // A lookup reads a few small files: one still running after this is
    // taken as stuck.
    static constexpr int stuckAfterMs = 3000;

    explicit LookupCache(const QString &label, Timers &timers = QtTimers::shared())
        : m_label(label), m_inbox(std::make_shared<Inbox>()), m_stuck(timers.oneShot([this] { replaceThread(); }))
    {
        m_inbox->context = &m_context;
    }

    // Waits for no lookup: one still running finishes on its own, and its
    // answer goes nowhere.
    ~LookupCache()
    {
        {
            const std::lock_guard lock(m_inbox->mutex);
            m_inbox->context = nullptr;
        }
        ThreadQueue::abandon(std::move(m_queue));
    }

    LookupCache(const LookupCache &) = delete;
    LookupCache &operator=(const LookupCache &) = delete;

    // The answer to `question` when it is in; else absent, and the first time
    // `work` runs on the lookup thread.
    std::optional<Answer> answer(const Question &question, std::function<Answer()> work)
    {
        if (const auto known = m_known.find(question); known != m_known.end())
            return known->second;
        if (m_asked.insert(question).second) {
            m_waiting.emplace_back(question, std::move(work));
            sendNext();
        }
        return std::nullopt;
    }

    // Called on the main thread each time an answer has come in.
    std::function<void(const Question &)> onAnswer;

private:
    // Where a lookup thread leaves its answer: the cache's context while the
    // cache lives. The lock covers only the hand-over, so that an answer is
    // never posted to a context that is going.
    struct Inbox
    {
        std::mutex mutex;
        QObject *context = nullptr;
    };

    void sendNext()
    {
        if (m_running || m_waiting.empty())
            return;
        auto [question, work] = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = question;
        if (!m_queue)
            m_queue = std::make_unique<ThreadQueue>(m_label);
        m_queue->post([this, inbox = m_inbox, question, work = std::move(work)] {
            Answer found = work();
            const std::lock_guard lock(inbox->mutex);
            if (inbox->context) {
                QMetaObject::invokeMethod(
                        inbox->context, [this, question, found = std::move(found)] { takeIn(question, found); },
                        Qt::QueuedConnection);
            }
        });
        m_stuck->start(stuckAfterMs);
    }

    void takeIn(const Question &question, const Answer &found)
    {
        m_asked.erase(question);
        m_known.insert_or_assign(question, found);
        if (m_running == question) {
            m_stuck->stop();
            m_running.reset();
            sendNext();
        }
        if (onAnswer)
            onAnswer(question);
    }

    // The running lookup keeps its thread, and answers should it ever
    // return; the rest go to a new thread.
    void replaceThread()
    {
        ThreadQueue::abandon(std::move(m_queue));
        m_running.reset();
        sendNext();
    }

    QString m_label;
    // Answers are taken in on the main thread through it; those still on
    // their way when the cache goes die with it.
    QObject m_context;
    std::shared_ptr<Inbox> m_inbox;
    std::map<Question, Answer> m_known;
    // Asked, and the answer not in yet.
    std::set<Question> m_asked;
    std::deque<std::pair<Question, std::function<Answer()>>> m_waiting;
    std::optional<Question> m_running;
    std::unique_ptr<Timer> m_stuck;
    std::unique_ptr<ThreadQueue> m_queue;
};
