/*
 * Paints the whole frame white, then lays the navy cells over it as a single path. paint only
 * passes the item's own size to the static draw, which keeps no state.
 */
#include "practice/Checker.h"

#include "design/Colors.h"

#include <QPainter>
#include <QPainterPath>

Checker::Checker(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void Checker::paint(QPainter *painter)
{
    draw(*painter, size());
}

void Checker::draw(QPainter &painter, QSizeF size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), G::flagWhite());
    // A quarter of the width by an eighth of the height: a 40 × 160 frame gives 10 × 20 cells.
    const double w = size.width() * 0.25;
    const double h = size.height() * 0.125;
    QPainterPath cells;
    cells.setFillRule(Qt::WindingFill);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (navy(row, column))
                cells.addRect(column * w, row * h, w, h);
        }
    }
    painter.fillPath(cells, G::flagNavy());
    painter.restore();
}
