/*
 * Runs one burst of paper bits at a time. A changed trigger calls burst, which draws random
 * starting values, records the start time and sets a one-shot timer to end it; advance then
 * samples the clock into m_now, and paint draws from that. Positions come from a closed formula of
 * the elapsed time, so skipped frames do not alter a bit's path.
 */
#include "practice/ConfettiLayer.h"

#include "design/Colors.h"
#include "platform/Clock.h"
#include "platform/QtTimers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

ConfettiLayer::Uniform systemUniform()
{
    // Shared because a std::function can be copied: the copies then go on with one sequence
    // instead of repeating it.
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine](double low, double high) {
        // nextafter makes the top of the range reachable.
        std::uniform_real_distribution<double> d(low, std::nextafter(high, high + 1));
        return std::min(d(*engine), high);
    };
}

} // namespace

ConfettiLayer::ConfettiLayer(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_clock(&SteadyClock::shared()), m_uniform(systemUniform()),
      m_timers(&QtTimers::shared())
{
    setFillColor(Qt::transparent);
    setAcceptedMouseButtons(Qt::NoButton);
}

// Clock and timers are held as plain pointers and not owned, so both must outlive their use by the
// item.
void ConfettiLayer::setClock(const Clock *clock) { m_clock = clock; }
void ConfettiLayer::setUniform(Uniform uniform) { m_uniform = std::move(uniform); }
void ConfettiLayer::setTimers(Timers *timers) { m_timers = timers; }

double ConfettiLayer::nowSeconds() const
{
    return m_clock->nowMs() / 1000.0;
}

void ConfettiLayer::setTrigger(int trigger)
{
    // The first value is where the counter stands, not a celebration.
    const bool first = !m_seen;
    m_seen = true;
    if (!first && trigger == m_trigger)
        return;
    m_trigger = trigger;
    emit triggerChanged();
    if (!first)
        burst();
}

void ConfettiLayer::setReduceMotion(bool value)
{
    if (value == m_reduceMotion)
        return;
    m_reduceMotion = value;
    emit reduceMotionChanged();
}

void ConfettiLayer::burst()
{
    if (m_reduceMotion)
        return;
    m_bits = makeBits(m_uniform);
    const int generation = ++m_generation;
    setStart(nowSeconds());
    // A paint before the first advance then sees an elapsed time of 0, not one reckoned from an
    // old m_now.
    m_now = *m_start;
    // An earlier burst's end, should it still run, finds a stale generation
    // and leaves this burst alone.
    m_end = m_timers->oneShot([this, generation] {
        if (generation == m_generation)
            setStart(std::nullopt);
    });
    m_end->start(int(clearedAfter * 1000));
    update();
}

void ConfettiLayer::setStart(std::optional<double> start)
{
    const bool was = bursting();
    m_start = start;
    // A burst that replaces a running one leaves bursting true and sends no signal.
    if (was != bursting())
        emit burstingChanged();
    update();
}

void ConfettiLayer::advance()
{
    m_now = nowSeconds();
    update();
}

void ConfettiLayer::paint(QPainter *painter)
{
    if (m_start)
        draw(*painter, size(), m_bits, m_now - *m_start);
}

std::vector<ConfettiLayer::Bit> ConfettiLayer::makeBits(const Uniform &uniform)
{
    const QColor palette[] = {G::flagYellow(), G::flagNavy(), G::flagRed(), G::flagWhite()};
    std::vector<Bit> bits;
    bits.reserve(bitCount);
    for (int i = 0; i < bitCount; ++i) {
        Bit bit;
        bit.vx = uniform(-7, 7);
        // Negative is upward, as y grows down the canvas.
        bit.vy = uniform(-16, -4);
        bit.r = uniform(0, std::numbers::pi);
        bit.vr = uniform(-0.2, 0.2);
        bit.w = uniform(6, 12);
        bit.h = uniform(3, 7);
        bit.c = palette[i % 4];
        bits.push_back(bit);
    }
    return bits;
}

ConfettiLayer::Placement ConfettiLayer::place(const Bit &bit, double t, QSizeF size)
{
    const double f = 60 * t;
    // Sums the motion of f frames at once: the sideways speed shrinks by 1 % a frame and the
    // downward speed grows by 0.35. At t = 1, f is 60, so a bit with vx = 7 has moved about 317
    // sideways, and one with vy = −16 stands 319.5 above its start (−960 + 640.5).
    const double decay = 1 - std::pow(0.99, f);
    const double fall = 0.35 * f * (f + 1) / 2;
    return {size.width() / 2 + bit.vx * decay / 0.01, 0.45 * size.height() + bit.vy * f + fall, bit.r + bit.vr * f,
            std::max(0.0, 1 - t / drawnFor)};
}

void ConfettiLayer::draw(QPainter &painter, QSizeF size, const std::vector<Bit> &bits, double t)
{
    // Nothing is drawn between 1.8 s and the timer's 1.9 s; the negated test also stops NaN.
    if (!(t >= 0) || t > drawnFor)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Bit &bit : bits) {
        const Placement at = place(bit, t, size);
        painter.save();
        painter.setOpacity(at.alpha);
        painter.translate(at.x, at.y);
        // Turned after the move, with the rectangle centred on the origin, so the bit spins about
        // its own middle.
        painter.rotate(at.angle * 180 / std::numbers::pi);
        painter.fillRect(QRectF(-bit.w / 2, -bit.h / 2, bit.w, bit.h), bit.c);
        painter.restore();
    }
    painter.restore();
}
