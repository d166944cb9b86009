/*
 * Moves the pointer towards the targets in the overlay state and repaints only the area that the
 * motion changed. Each advance steps the state's physics, compares the new footprint with the last
 * one and schedules an update for the difference. paint() changes nothing: it draws the physics as
 * that step left it, with the time and live flag kept from then.
 */
#include "core/overlay/PointerCanvas.h"

#include "core/overlay/OverlayState.h"
#include "core/overlay/PointerDrawing.h"
#include "core/overlay/PointerFootprint.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

// Scales a fraction of the canvas to points: 0.5, 0.25 on 1920 by 1080 becomes 960, 270.
std::optional<QPointF> toCanvas(std::optional<Pt> fraction, QSizeF size)
{
    if (!fraction)
        return std::nullopt;
    return QPointF(fraction->x * size.width(), fraction->y * size.height());
}

} // namespace

PointerCanvas::PointerCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
}

void PointerCanvas::setOverlayState(OverlayState *state)
{
    if (m_state == state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        // A canvas built while the pointer moves (the overlay changed screens)
        // draws the model as last stepped until its own first step.
        m_now = m_state->physics.lastT;
        m_spotLive = m_state->spot().has_value();
        m_drawn = PointerFootprint::of(m_state->physics, m_spotLive);
        // A stopped animation or a reset model must not leave its last frame up.
        connect(m_state, &OverlayState::animatingChanged, this, [this] { redrawAll(); });
    }
    emit overlayStateChanged();
    update();
}

void PointerCanvas::redrawAll()
{
    // The footprint is taken anew with the full repaint, so that the next step compares against
    // what is then on screen.
    if (m_state)
        m_drawn = PointerFootprint::of(m_state->physics, m_spotLive);
    update();
}

void PointerCanvas::setReduceMotion(bool value)
{
    if (m_reduceMotion == value)
        return;
    m_reduceMotion = value;
    emit reduceMotionChanged();
}

void PointerCanvas::advance()
{
    advanceTo(SteadyClock::shared().nowMs() / 1000.0);
}

void PointerCanvas::advanceTo(double now)
{
    if (!m_state)
        return;
    const QSizeF canvas = size();
    // A live spotlight takes precedence over a frozen one.
    const auto spot = m_state->spot() ? m_state->spot() : m_state->frozen();
    m_state->physics.step(now, toCanvas(m_state->laser(), canvas), toCanvas(spot, canvas), m_reduceMotion);
    m_now = now;
    m_spotLive = m_state->spot().has_value();

    const PointerFootprint drawn = PointerFootprint::of(m_state->physics, m_spotLive);
    // Both footprints count, so the place the pointer left is cleared too.
    const QRectF changed = PointerFootprint::changedArea(m_drawn, drawn, canvas, spotRadius(canvas));
    m_drawn = drawn;
    if (!changed.isEmpty())
        update(changed.toAlignedRect());
}

void PointerCanvas::paint(QPainter *painter)
{
    if (!m_state)
        return;
    PointerDrawing::draw(*painter, size(), m_state->physics, m_now, m_state->laserColor(), m_spotLive,
                         SpotStyle::overlay, spotRadius(size()));
}

double PointerCanvas::spotRadius(QSizeF size)
{
    // The shorter side decides, with a floor of 90: 1920 by 1080 gives 129.6, while 1000 by 700
    // would give 84 and gets 90.
    return std::max(90.0, 0.12 * std::min(size.width(), size.height()));
}
