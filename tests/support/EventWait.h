#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

// How long a test's wait gives up after: whatever is awaited comes far sooner,
// so reaching it means it never came.
inline constexpr std::chrono::seconds waitBound{30};

// Runs the event loop until the condition holds, for at most `bound`; the
// result says so when it never did. What is awaited may change without an
// event for this thread (another thread, another program), so a timer wakes
// the loop now and then to look again.
inline testing::AssertionResult runEventsUntil(const std::function<bool()> &condition,
                                               std::chrono::milliseconds bound = waitBound)
{
    QTimer tick;
    tick.start(10);
    const QDeadlineTimer deadline(bound);
    while (!condition()) {
        if (deadline.hasExpired())
            return testing::AssertionFailure() << "it never held within " << bound.count() << " ms";
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return testing::AssertionSuccess();
}
