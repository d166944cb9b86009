/*
 * Implements the one-shot timer interface on a QTimer, with a factory that hands each new timer to
 * its caller as sole owner.
 */
#include "core/overlay/OneShotTimer.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class QtOneShotTimer final : public OneShotTimer
{
public:
    explicit QtOneShotTimer(std::function<void()> onFire)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The connection has no receiver object to limit its life; it ends when m_timer is
        // destroyed with this object.
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onFire));
    }

    void start(double seconds) override
    {
        // A negative or unreadable duration fires at once; a huge one waits as
        // long as QTimer can.
        const double ms = seconds > 0 ? std::min(seconds * 1000, double(std::numeric_limits<int>::max())) : 0;
        // Starting a running QTimer restarts its count. 1.4 seconds becomes 1400 ms.
        m_timer.start(int(std::lround(ms)));
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

OneShotTimerFactory qtOneShotTimers()
{
    return [](std::function<void()> onFire) -> std::unique_ptr<OneShotTimer> {
        return std::make_unique<QtOneShotTimer>(std::move(onFire));
    };
}
