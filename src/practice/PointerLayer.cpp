/*
 * Keeps up to three pointer targets as deck fractions and feeds them to a motion model, then draws
 * that model's state. A setter only stores its target and updates the active flag; advance does
 * the moving, scaling the targets to the item's size, stepping the model and asking for a repaint.
 * Paint reads the model without stepping it, so a repaint between two steps shows the same moment
 * again.
 */
#include "practice/PointerLayer.h"

#include "core/overlay/PointerDrawing.h"
#include "design/Colors.h"
#include "platform/Clock.h"
#include "practice/SecretText.h"

#include <QJSValue>
#include <QPainter>
#include <QPainterPath>

namespace {

std::optional<QPointF> scaled(const std::optional<QPointF> &fraction, QSizeF size)
{
    if (!fraction)
        return std::nullopt;
    return QPointF(fraction->x() * size.width(), fraction->y() * size.height());
}

} // namespace

PointerLayer::PointerLayer(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    setAcceptedMouseButtons(Qt::NoButton);
}

std::optional<QPointF> PointerLayer::pointFrom(const QVariant &given)
{
    // A value from QML may arrive wrapped in a QJSValue; it is unwrapped first so the type checks
    // below see the plain value.
    const QVariant value =
        given.userType() == qMetaTypeId<QJSValue>() ? given.value<QJSValue>().toVariant() : given;
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.userType() == QMetaType::QPointF || value.userType() == QMetaType::QPoint)
        return value.toPointF();
    const QVariantMap map = value.toMap();
    // An object counts only with both coordinates: one holding x alone gives no point, not a point
    // with y 0.
    if (!map.contains(QStringLiteral("x")) || !map.contains(QStringLiteral("y")))
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = map.value(QStringLiteral("x")).toDouble(&okX);
    const double y = map.value(QStringLiteral("y")).toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

QVariant PointerLayer::toVariant(const std::optional<QPointF> &point)
{
    return point ? QVariant(*point) : QVariant();
}

void PointerLayer::setTarget(std::optional<QPointF> &field, const QVariant &value)
{
    const auto point = pointFrom(value);
    if (point == field)
        return;
    field = point;
    emit targetsChanged();
    // No repaint is requested here; the new target shows after the next advance, which active lets
    // QML run.
    recheck();
}

void PointerLayer::setLaser(const QVariant &value) { setTarget(m_laser, value); }
void PointerLayer::setSpot(const QVariant &value) { setTarget(m_spot, value); }
void PointerLayer::setLocked(const QVariant &value) { setTarget(m_locked, value); }

void PointerLayer::setReveal(double reveal)
{
    if (reveal == m_reveal)
        return;
    m_reveal = reveal;
    emit revealChanged();
    update();
}

void PointerLayer::setLaserColor(const QString &text)
{
    if (text == m_laserColor)
        return;
    m_laserColor = text;
    emit laserColorChanged();
    update();
}

void PointerLayer::setReduceMotion(bool value)
{
    if (value == m_reduceMotion)
        return;
    m_reduceMotion = value;
    emit reduceMotionChanged();
}

void PointerLayer::setLive(QObject *given)
{
    auto *live = qobject_cast<PracticeLive *>(given);
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
    // The newly chosen model may be busy when the old one was not, or the reverse, so active is
    // worked out again.
    recheck();
    update();
}

PointerPhysics &PointerLayer::physics()
{
    // The QPointer turns null when the shared object is destroyed, and the layer then falls back
    // to its own model.
    return m_live ? m_live->physics() : m_own;
}

void PointerLayer::recheck()
{
    // Motion still under way keeps this true after the last target is cleared, so that the frames
    // go on until a fade has ended.
    const bool active = m_laser || m_spot || m_locked || physics().busy();
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void PointerLayer::advance()
{
    advanceTo(SteadyClock::shared().nowMs() / 1000.0);
}

void PointerLayer::advanceTo(double now)
{
    const QSizeF canvas = size();
    // A live spot wins over the locked one, which is used only while there is no live spot.
    const auto spot = m_spot ? m_spot : m_locked;
    physics().step(now, scaled(m_laser, canvas), scaled(spot, canvas), m_reduceMotion);
    // Kept for paint, so that drawing uses the time of the step and not the later time of
    // painting.
    m_now = now;
    update();
    // Checked after the step, since the step may be what ends the motion.
    recheck();
}

void PointerLayer::paint(QPainter *painter)
{
    const std::optional<double> reveal = m_reveal > 0 ? std::optional(m_reveal) : std::nullopt;
    draw(*painter, size(), physics(), m_now, colorFromCssHex(m_laserColor), m_spot.has_value(), reveal);
}

double PointerLayer::spotRadius(double width)
{
    return 0.11 * width;
}

void PointerLayer::draw(QPainter &painter, QSizeF size, const PointerPhysics &physics, double now,
                        const QColor &laserColor, bool spotLive, std::optional<double> reveal)
{
    const double radius = spotRadius(size.width());
    PointerDrawing::draw(painter, size, physics, now, laserColor, spotLive, SpotStyle::practice, radius);
    if (!reveal || !physics.spotPos)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath lit;
    // Slightly smaller than the spotlight: on a deck 1000 wide the radius is 110 and the text is
    // clipped to 104.5.
    lit.addEllipse(*physics.spotPos, 0.95 * radius, 0.95 * radius);
    painter.setClipPath(lit);
    SecretText::draw(painter, size, *reveal, G::flagYellow());
    painter.restore();
}
