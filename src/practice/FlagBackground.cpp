/*
 * Fills the item with one large flag design picked by a number. A changed number passes through
 * setPaintedField, which signals and schedules the repaint; paint then hands size and number to
 * the static draw, which works on a bare painter without an item.
 */
#include "practice/FlagBackground.h"

#include "design/Colors.h"
#include "practice/FlagShapes.h"
#include "practice/PaintedField.h"

#include <QPainter>

FlagBackground::FlagBackground(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Opaque painting relies on draw covering the whole rectangle, which each branch does, the
    // default included; a new case must too.
    setOpaquePainting(true);
}

void FlagBackground::setN(int n) { setPaintedField(this, m_n, n); }

void FlagBackground::paint(QPainter *painter)
{
    draw(*painter, size(), m_n);
}

void FlagBackground::draw(QPainter &painter, QSizeF size, int n)
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 2:
        FlagShapes::diagonal(painter, w, h);
        break;
    case 3:
        painter.fillRect(QRectF(0, 0, w, h), G::flagNavy());
        break;
    case 4:
    case 6:
        painter.fillRect(QRectF(0, 0, w, h), G::flagWhite());
        break;
    case 5:
        painter.fillRect(QRectF(0, 0, w / 2, h), G::flagYellow());
        painter.fillRect(QRectF(w / 2, 0, w - w / 2, h), G::flagNavy());
        break;
    case 7:
        FlagShapes::bands(painter, w, h);
        break;
    default:
        painter.fillRect(QRectF(0, 0, w, h), G::flagYellow());
    }
    painter.restore();
}
