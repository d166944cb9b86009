#include "design/StatusIcon.h"

#include "design/Colors.h"
#include "design/LogoGeometry.h"

#include <QPainter>

#include <algorithm>

namespace StatusIcon {

QString accessibilityDescription()
{
    return QStringLiteral("Korvani");
}

namespace {

// In a tray the dot is two or three pixels across, too small for its ring and
// disc to tell the states apart. So at such sizes presenting and paused also
// show a badge of their own in the free corner right of the raised finger,
// never smaller than a few pixels: a disc (lit while presenting) and a pause
// sign. Off has none.
constexpr double dotReadsFrom = 40; // pixels of height

void drawBadge(QPainter &painter, const QRectF &rect, RunState state, const QColor &ink, const QColor &lit, double s,
               const QPointF &origin)
{
    if (state == RunState::off || rect.height() >= dotReadsFrom)
        return;
    const QPointF centre = QPointF(850, 190) * s + origin;
    const double radius = std::max(130 * s, 3.2);
    painter.setPen(Qt::NoPen);
    if (state == RunState::on) {
        painter.setBrush(lit.isValid() ? lit : ink);
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    const double bar = std::max(45 * s, 1.7);
    const double gap = std::max(50 * s, 1.4);
    const double height = 2 * radius;
    painter.setBrush(ink);
    for (const double left : {centre.x() - gap / 2 - bar, centre.x() + gap / 2})
        painter.drawRect(QRectF(left, centre.y() - height / 2, bar, height));
}

} // namespace

void draw(QPainter &painter, const QRectF &rect, RunState state, const QColor &ink, const QColor &lit)
{
    if (rect.height() <= 0)
        return;
    const QRectF bounds = LogoGeometry::bounds();
    // The mark's height fills 96 % of the icon's; its centre sits on the
    // rectangle's centre.
    const double s = rect.height() / bounds.height() * 0.96;
    const QPointF origin = rect.center() - bounds.center() * s;
    const auto at = [&](QPointF p) { return p * s + origin; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(LogoGeometry::path(s, origin),
                       QPen(ink, qMax(62 * s, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(at(LogoGeometry::tip()), 75 * s, 75 * s);

    const QPointF dot = at(LogoGeometry::dot());
    if (state == RunState::on && lit.isValid()) {
        painter.setBrush(lit);
        painter.setPen(QPen(G::flagInk(), qMax(20 * s, 0.75)));
        painter.drawEllipse(dot, 95 * s, 95 * s);
    } else if (state == RunState::on) {
        painter.drawEllipse(dot, 95 * s, 95 * s);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, qMax(34 * s, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawEllipse(dot, 65 * s, 65 * s);
        if (state == RunState::off) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(dot, 25 * s, 25 * s);
        }
    }
    drawBadge(painter, rect, state, ink, lit, s, origin);
    painter.restore();
}

QImage image(RunState state, double devicePixelRatio, const QColor &ink)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const int pixels = qRound(side * ratio);
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    draw(painter, QRectF(0, 0, side, side), state, ink);
    return out;
}

QIcon icon(RunState state, const QColor &ink)
{
    QIcon out;
    out.addPixmap(QPixmap::fromImage(image(state, 1, ink)));
    out.addPixmap(QPixmap::fromImage(image(state, 2, ink)));
    return out;
}

} // namespace StatusIcon
