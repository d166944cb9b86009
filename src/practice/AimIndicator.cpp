/*
 * Turns an aim, handed over from QML as a loose object, into a painted meter and triangle. The
 * setters drop an unchanged value, else store it, emit the shared changed() and schedule a
 * repaint, in which paint() passes the stored state to draw(). Both draw() and bounds() take their
 * boxes from the same two rect functions, so the reported area matches what is painted at rest.
 */
#include "practice/AimIndicator.h"

#include "design/Colors.h"

#include <QJSValue>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double meterWidth = 12;
constexpr double meterHeight = 1.2;
constexpr double triangleWidth = 4.6;
constexpr double triangleHeight = 6.8;
constexpr double kickDistance = 1.2;

// Left edge of the meter-and-triangle row, whose centre stands 11c in from
// the pointed-at edge.
double rowLeft(QSizeF size, double c, bool right)
{
    // The 1 is the gap between meter and triangle, making the row 17.6c wide. In a deck 1000 wide
    // with c = 10 the right row runs from 802 to 978 and the left one from 22 to 198.
    const double rowWidth = (meterWidth + 1 + triangleWidth) * c;
    const double centre = right ? size.width() - 11 * c : 11 * c;
    return centre - rowWidth / 2;
}

// `fromBottom`: deck units above the bottom for the pointed-at side's row;
// 0: mid-height.
double rowCentreY(QSizeF size, double c, double fromBottom)
{
    return fromBottom > 0 ? size.height() - fromBottom * c : size.height() / 2;
}

QPainterPath triangle(const QRectF &r, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.center().y());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    return path;
}

} // namespace

AimIndicator::AimIndicator(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    setAcceptedMouseButtons(Qt::NoButton);
}

std::optional<Aim> AimIndicator::aimFrom(const QVariant &value)
{
    QVariant plain = value;
    // A script object can arrive wrapped in a QJSValue, which is unwrapped first so that toMap()
    // finds its keys.
    if (plain.userType() == qMetaTypeId<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (!plain.isValid() || plain.isNull())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    // The presence of dir alone decides whether there is an aim; a missing progress or fired reads
    // as 0 or false.
    if (!map.contains(QStringLiteral("dir")))
        return std::nullopt;
    Aim aim;
    aim.dir = map.value(QStringLiteral("dir")).toLongLong();
    aim.progress = map.value(QStringLiteral("progress")).toDouble();
    aim.fired = map.value(QStringLiteral("fired")).toBool();
    return aim;
}

QVariant AimIndicator::aimValue() const
{
    if (!m_aim)
        return {};
    return QVariantMap{{QStringLiteral("dir"), qint64(m_aim->dir)},
                       {QStringLiteral("progress"), m_aim->progress},
                       {QStringLiteral("fired"), m_aim->fired}};
}

void AimIndicator::setAim(const std::optional<Aim> &aim)
{
    if (aim == m_aim)
        return;
    m_aim = aim;
    // The fired property is derived from m_aim, so this signal also makes its bindings read again.
    emit changed();
    update();
}

void AimIndicator::setAimValue(const QVariant &value)
{
    setAim(aimFrom(value));
}

void AimIndicator::setC(double c)
{
    if (c == m_c)
        return;
    m_c = c;
    emit changed();
    update();
}

void AimIndicator::setKick(double kick)
{
    if (kick == m_kick)
        return;
    m_kick = kick;
    emit changed();
    update();
}

void AimIndicator::setLeftFromBottom(double units)
{
    if (units == m_leftFromBottom)
        return;
    m_leftFromBottom = units;
    emit changed();
    update();
}

void AimIndicator::setRightFromBottom(double units)
{
    if (units == m_rightFromBottom)
        return;
    m_rightFromBottom = units;
    emit changed();
    update();
}

double AimIndicator::fromBottom() const
{
    // Without an aim this yields the left row's value, which draw() and bounds() then leave
    // unused.
    return m_aim && pointsRight(*m_aim) ? m_rightFromBottom : m_leftFromBottom;
}

void AimIndicator::paint(QPainter *painter)
{
    draw(*painter, size(), m_aim, m_c, m_kick, fromBottom());
}

QRectF AimIndicator::bounds() const
{
    // Written as a negation so that a NaN c also ends here.
    if (!m_aim || !(m_c > 0))
        return {};
    const bool right = pointsRight(*m_aim);
    return meterRect(size(), m_c, right, fromBottom()).united(triangleRect(size(), m_c, right, fromBottom()));
}

QRectF AimIndicator::meterRect(QSizeF size, double c, bool right, double fromBottom)
{
    // The meter stands on the side nearer the deck's middle: a left row begins with the triangle
    // and the gap, so its meter starts 5.6c further in.
    const double left = rowLeft(size, c, right) + (right ? 0 : (triangleWidth + 1) * c);
    const double centre = rowCentreY(size, c, fromBottom);
    return QRectF(left, centre - meterHeight * c / 2, meterWidth * c, meterHeight * c);
}

QRectF AimIndicator::triangleRect(QSizeF size, double c, bool right, double fromBottom)
{
    const double left = rowLeft(size, c, right) + (right ? (meterWidth + 1) * c : 0);
    const double centre = rowCentreY(size, c, fromBottom);
    return QRectF(left, centre - triangleHeight * c / 2, triangleWidth * c, triangleHeight * c);
}

void AimIndicator::draw(QPainter &painter, QSizeF size, const std::optional<Aim> &aim, double c, double kick,
                        double fromBottom)
{
    if (!aim || !(c > 0))
        return;
    const bool right = pointsRight(*aim);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF meter = meterRect(size, c, right, fromBottom);
    painter.fillRect(meter, withOpacity(G::flagInk(), 0.18));
    // Not clamped: the engine keeps progress within 0…1.
    const double filled = meterWidth * c * aim->progress;
    // The fill grows toward the triangle: with c = 10 and progress 0.25 it covers 30 of the 120,
    // from the left edge when pointing right and from the right edge when pointing left.
    const QRectF fill = right ? QRectF(meter.left(), meter.top(), filled, meter.height())
                              : QRectF(meter.right() - filled, meter.top(), filled, meter.height());
    painter.fillRect(fill, G::flagInk());
    const double line = 0.2 * c;
    painter.setPen(QPen(G::flagInk(), line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width so the outline stays inside the meter's box.
    painter.drawRect(meter.adjusted(line / 2, line / 2, -line / 2, -line / 2));

    // The shift goes toward the pointed-at edge: a kick of 0.5 at c = 10 moves the triangle by 6.
    const double shift = (right ? 1 : -1) * kickDistance * c * kick;
    const QRectF arrow = triangleRect(size, c, right, fromBottom).translated(shift, 0);
    painter.setPen(Qt::NoPen);
    // The white copy goes first, so the ink triangle covers all but a sliver at its lower right.
    painter.fillPath(triangle(arrow.translated(0.3 * c, 0.3 * c), right), G::flagWhite());
    painter.fillPath(triangle(arrow, right), G::flagInk());
    painter.restore();
}
