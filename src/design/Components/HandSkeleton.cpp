/*
 * Converts a QML list into hand points and paints them as bones with joints on top. A list that is
 * empty or unreadable becomes an absent hand, which the drawing step skips just as it skips a
 * wrong point count. Painting combines the stored style with the optional tip colour and the bone
 * and tip tables, then calls a static function that depends on its arguments alone.
 */
#include "design/Components/HandSkeleton.h"

#include "design/Colors.h"

#include <QPainter>
#include <QPainterPath>

HandSkeleton::HandSkeleton(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

HandSkeleton::Style HandSkeleton::defaultStyle()
{
    return {colorFromHex(0xF6F5F1, 0.9), colorFromHex(0xF6F5F1), G::signal()};
}

// The equality test compares whole values, for points the entire hand, so an unchanged hand
// triggers no signal or repaint.
template <typename T>
void HandSkeleton::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
    update();
}

void HandSkeleton::setPoints(const std::optional<std::vector<Pt>> &points) { set(m_points, points); }
void HandSkeleton::setBone(const QColor &color) { set(m_style.bone, color); }
void HandSkeleton::setJoint(const QColor &color) { set(m_style.joint, color); }
void HandSkeleton::setTip(const QColor &color) { set(m_tip, color); }
void HandSkeleton::setBoneWidth(double width) { set(m_style.width, width); }
void HandSkeleton::setTipRadius(double radius) { set(m_style.tipRadius, radius); }
void HandSkeleton::setJointRadius(double radius) { set(m_style.jointRadius, radius); }

// An absent hand reads back as an empty list, which setPointList turns into an absent hand again.
QVariantList HandSkeleton::pointList() const
{
    QVariantList out;
    if (m_points) {
        for (const Pt &p : *m_points)
            out.append(QPointF(p.x, p.y));
    }
    return out;
}

void HandSkeleton::setPointList(const QVariantList &points)
{
    setPoints(pointsFromList(points));
}

std::optional<std::vector<Pt>> HandSkeleton::pointsFromList(const QVariantList &list)
{
    if (list.isEmpty())
        return std::nullopt;
    std::vector<Pt> read;
    for (const QVariant &value : list) {
        const QMetaType::Type type = QMetaType::Type(value.typeId());
        if (type == QMetaType::QPointF || type == QMetaType::QPoint) {
            const QPointF p = value.toPointF();
            read.push_back({p.x(), p.y()});
            continue;
        }
        // A value that is no map yields an empty one; its missing x and y then fail the number
        // conversion and reject the list.
        const QVariantMap map = value.toMap();
        bool xRead = false, yRead = false;
        const double x = map.value(QStringLiteral("x")).toDouble(&xRead);
        const double y = map.value(QStringLiteral("y")).toDouble(&yRead);
        // One unreadable entry makes the whole hand absent: a skeleton with a
        // joint in the wrong place is worse than none.
        if (!xRead || !yRead)
            return std::nullopt;
        read.push_back({x, y});
    }
    return read;
}

void HandSkeleton::paint(QPainter *painter)
{
    Style style = m_style;
    // The tip override is kept apart from the style, so setting an invalid colour brings the
    // style's own tip colour back.
    if (m_tip.isValid())
        style.tip = m_tip;
    draw(*painter, size(), m_points, style, HandTables::bones(), HandTables::tips());
}

// For example, (0.25, 0.5) in a 400 × 300 view lands at (300, 150).
QPointF HandSkeleton::place(const Pt &point, const QSizeF &size)
{
    return {(1 - point.x) * size.width(), point.y * size.height()};
}

void HandSkeleton::draw(QPainter &painter, const QSizeF &size, const std::optional<std::vector<Pt>> &points,
                        const Style &style, const HandTables::Bones &bones, const std::set<int> &tips)
{
    constexpr size_t handPoints = 21;
    if (!points || points->size() != handPoints)
        return;
    const std::vector<Pt> &hand = *points;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath lines;
    for (const auto &pair : bones) {
        // Negative indices must be ruled out before the cast to size_t, which would turn -1 into a
        // huge index. A pair such as {0, 21} is skipped too, as the last valid index is 20.
        if (pair.size() != 2 || pair[0] < 0 || pair[1] < 0 || pair[0] >= int64_t(handPoints)
            || pair[1] >= int64_t(handPoints))
            continue;
        lines.moveTo(place(hand[size_t(pair[0])], size));
        lines.lineTo(place(hand[size_t(pair[1])], size));
    }
    QPen pen(style.bone, style.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    // All bones are stroked as one path, so translucent bones do not build up where they meet. The
    // dots come afterwards and cover the bone ends.
    painter.strokePath(lines, pen);

    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < handPoints; ++i) {
        const bool isTip = tips.count(int(i)) > 0;
        const double radius = isTip ? style.tipRadius : style.jointRadius;
        painter.setBrush(isTip ? style.tip : style.joint);
        painter.drawEllipse(place(hand[i], size), radius, radius);
    }
    painter.restore();
}
