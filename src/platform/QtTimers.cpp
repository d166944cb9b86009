/*
 * Wraps a QTimer in the Timer interface. Both factory methods build the same class and differ only
 * in the single-shot flag; the callback is bound once, when the timer is made.
 */
#include "platform/QtTimers.h"

#include <QTimer>

#include <algorithm>

namespace {

class QtTimer final : public Timer
{
public:
    QtTimer(bool singleShot, std::function<void()> fire)
    {
        m_timer.setSingleShot(singleShot);
        m_timer.setTimerType(Qt::PreciseTimer);
        // No context object is given, so the callback runs directly in the thread that emits
        // timeout.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
    }

    // With 0 the callback waits for the event loop; it does not run inside start().
    void start(int ms) override { m_timer.start(std::max(ms, 0)); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<Timer> QtTimers::oneShot(std::function<void()> fire)
{
    return std::make_unique<QtTimer>(true, std::move(fire));
}

std::unique_ptr<Timer> QtTimers::repeating(std::function<void()> tick)
{
    return std::make_unique<QtTimer>(false, std::move(tick));
}

QtTimers &QtTimers::shared()
{
    static QtTimers timers;
    return timers;
}
