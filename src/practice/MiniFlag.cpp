/*
 * Draws a small flag whose design depends on the step number. A changed number signals and
 * repaints through setPaintedField, and paint calls the static draw with the item's current size,
 * so the designs stretch with the item while line and stripe widths do not.
 */
#include "practice/MiniFlag.h"

#include "design/Colors.h"
#include "practice/FlagShapes.h"
#include "practice/PaintedField.h"

#include <QPainter>
#include <QPainterPath>

MiniFlag::MiniFlag(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void MiniFlag::setN(int n) { setPaintedField(this, m_n, n); }

void MiniFlag::paint(QPainter *painter)
{
    draw(*painter, size(), m_n);
}

void MiniFlag::draw(QPainter &painter, QSizeF size, int n)
{
    const double w = size.width();
    const double h = size.height();
    // The hint, and in case 3 the pen and brush, change below; the matching restore gives the
    // caller its painter back as it was, so each case has to leave the switch by break, not
    // return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 1:
        painter.fillRect(QRectF(0, 0, w, h), G::flagYellow());
        break;
    case 2:
        FlagShapes::diagonal(painter, w, h);
        break;
    case 3:
        painter.fillRect(QRectF(0, 0, w, h), G::flagNavy());
        painter.setPen(QPen(G::flagWhite(), 3));
        painter.setBrush(Qt::NoBrush);
        // The 3-point pen is centred on this rectangle, so the white frame covers 4 to 7 points in
        // from the edge.
        painter.drawRect(QRectF(5.5, 5.5, w - 11, h - 11));
        break;
    case 4:
        painter.fillRect(QRectF(0, 0, w / 2, h / 2), G::flagNavy());
        painter.fillRect(QRectF(0, h / 2, w / 2, h / 2), G::flagWhite());
        painter.fillRect(QRectF(w / 2, 0, w / 2, h / 2), G::flagWhite());
        painter.fillRect(QRectF(w / 2, h / 2, w / 2, h / 2), G::flagNavy());
        break;
    case 5:
        painter.fillRect(QRectF(0, 0, w / 2, h), G::flagYellow());
        painter.fillRect(QRectF(w / 2, 0, w / 2, h), G::flagNavy());
        break;
    case 6: {
        painter.fillRect(QRectF(0, 0, w, h), G::flagYellow());
        QPainterPath stripes;
        stripes.setFillRule(Qt::WindingFill);
        // Each stripe leans right by h on its way down, so the first must start at -h to reach the
        // bottom-left corner: with h 20 it starts at -20 and meets the bottom from 0 to 4.
        for (double x = -h; x < w; x += 8) {
            QPainterPath one;
            one.moveTo(x, 0);
            one.lineTo(x + 4, 0);
            one.lineTo(x + 4 + h, h);
            one.lineTo(x + h, h);
            one.closeSubpath();
            stripes.addPath(one);
        }
        painter.fillPath(stripes, G::flagRed());
        break;
    }
    default:
        FlagShapes::bands(painter, w, h);
    }
    painter.restore();
}
