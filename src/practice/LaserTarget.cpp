/*
 * Draws three concentric parts, a rim, a faint band and a scaled centre disc, all measured in the
 * unit c. The setters store through setPaintedField, which schedules the repaint, and paint
 * forwards the fields to the static draw.
 */
#include "practice/LaserTarget.h"

#include "design/Colors.h"
#include "practice/PaintedField.h"

#include <QPainter>

#include <algorithm>

LaserTarget::LaserTarget(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void LaserTarget::setHit(bool hit) { setPaintedField(this, m_hit, hit); }
void LaserTarget::setEye(double eye) { setPaintedField(this, m_eye, eye); }

void LaserTarget::setC(double c)
{
    if (setPaintedField(this, m_c, c))
        setImplicitSize(9 * c, 9 * c);
}

void LaserTarget::paint(QPainter *painter)
{
    draw(*painter, size(), m_hit, m_eye, m_c);
}

void LaserTarget::draw(QPainter &painter, QSizeF size, bool hit, double eye, double c)
{
    // The negated test also turns away NaN, which a plain c <= 0 would let through.
    if (!(c > 0))
        return;
    const double side = std::min(size.width(), size.height());
    const QRectF box(size.width() / 2 - side / 2, size.height() / 2 - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    const double rim = 0.7 * c;
    painter.setPen(QPen(hit ? G::flagYellow() : G::flagWhite(), rim));
    // A stroke straddles its path, so the inset of half the rim puts its outer edge on the box.
    painter.drawEllipse(box.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));

    const double band = 1.6 * c;
    // The band starts where the rim ends and reaches 2.3c inwards, leaving a 0.1c gap before the
    // full-size bull's-eye at 2.4c.
    const QRectF inner = box.adjusted(0.7 * c, 0.7 * c, -0.7 * c, -0.7 * c);
    painter.setPen(QPen(colorFromHex(0xF6F5F1, 0.12), band));
    painter.drawEllipse(inner.adjusted(band / 2, band / 2, -band / 2, -band / 2));

    const QRectF bull = box.adjusted(2.4 * c, 2.4 * c, -2.4 * c, -2.4 * c);
    // The ceiling above 1 leaves room for a spring that overshoots.
    const double scale = std::clamp(eye, 0.0, 1.5);
    if (scale > 0.01) {
        const QSizeF scaled = bull.size() * scale;
        painter.setPen(Qt::NoPen);
        painter.setBrush(G::flagYellow());
        painter.drawEllipse(QRectF(bull.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled));
    }
    painter.restore();
}
