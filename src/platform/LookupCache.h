#pragma once

#include "platform/SerialQueue.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>

// Answers worked out from other programs' files (desktop entries, icons) on
// a thread of their own, and kept. Such a file can hold its reader for good
// (one on a stalled network folder), so the main thread asks and never waits:
// an answer not in yet is absent, and the question goes to the thread once.
// Main thread only; answers cross as copies.
template <typename Question, typename Answer>
class LookupCache
{
public:
    explicit LookupCache(const QString &label) : m_queue(label) { }

    // The answer to `question` when it is in; else absent, and the first time
    // `work` runs on the lookup thread.
    std::optional<Answer> answer(const Question &question, std::function<Answer()> work)
    {
        if (const auto known = m_known.find(question); known != m_known.end())
            return known->second;
        if (m_asked.insert(question).second) {
            m_queue.post([this, question, work = std::move(work)] {
                QMetaObject::invokeMethod(
                    &m_context, [this, question, found = work()] { takeIn(question, found); }, Qt::QueuedConnection);
            });
        }
        return std::nullopt;
    }

    // Called on the main thread each time an answer has come in.
    std::function<void(const Question &)> onAnswer;

private:
    void takeIn(const Question &question, const Answer &found)
    {
        m_asked.erase(question);
        m_known.insert_or_assign(question, found);
        if (onAnswer)
            onAnswer(question);
    }

    // Answers are taken in on the main thread through it; those still on
    // their way when the cache goes die with it.
    QObject m_context;
    std::map<Question, Answer> m_known;
    std::set<Question> m_asked;
    // Last, so that its thread has stopped before the rest goes.
    ThreadQueue m_queue;
};
