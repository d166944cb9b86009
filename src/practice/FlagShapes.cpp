/*
 * Fills two flag designs into a w by h rectangle at the painter's origin, leaving render hints and
 * save/restore to the caller.
 */
#include "practice/FlagShapes.h"

#include "design/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace FlagShapes {

void diagonal(QPainter &painter, double w, double h)
{
    painter.fillRect(QRectF(0, 0, w, h), G::flagYellow());
    QPainterPath red;
    red.moveTo(w, 0);
    red.lineTo(w, h);
    red.lineTo(0, h);
    red.closeSubpath();
    painter.fillPath(red, G::flagRed());
}

void bands(QPainter &painter, double w, double h)
{
    const QColor colours[] = {G::flagNavy(), G::flagWhite(), G::flagRed(), G::flagWhite(), G::flagNavy()};
    // With h 100 the bands start at 0, 20, 40, 60 and 80.
    for (int i = 0; i < 5; ++i)
        painter.fillRect(QRectF(0, i * h / 5, w, h / 5), colours[i]);
}

} // namespace FlagShapes
