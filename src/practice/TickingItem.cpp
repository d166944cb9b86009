/*
 * Feeds the steady clock into setNow from a timer, and each changed time asks for a repaint.
 * Starting and stopping the timer is left to retime, which runs again whenever the running flag,
 * the visibility or the window changes.
 */
#include "practice/TickingItem.h"

#include "platform/Clock.h"

TickingItem::TickingItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    // Integer division gives 33 ms.
    m_timer.setInterval(1000 / 30);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { setNow(SteadyClock::shared().nowMs() / 1000.0); });
    // Virtual calls made while the base class is constructed do not reach this class's itemChange,
    // so the first check is made here.
    retime();
}

void TickingItem::setNow(double now)
{
    if (now == m_now)
        return;
    m_now = now;
    emit nowChanged();
    update();
}

void TickingItem::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
    retime();
}

void TickingItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        retime();
}

void TickingItem::retime()
{
    const bool tick = m_running && isVisible() && window();
    // Starting an active timer would restart its interval and delay the next tick.
    if (tick && !m_timer.isActive())
        m_timer.start();
    else if (!tick)
        m_timer.stop();
}
