/*
 * Fills the deck with black and writes one grey hint line near the bottom, its size and height
 * following c.
 */
#include "practice/Blackout.h"

#include "design/Colors.h"
#include "design/Font.h"

#include <QPainter>

#include <algorithm>

Blackout::Blackout(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void Blackout::setC(double c)
{
    if (c == m_c)
        return;
    m_c = c;
    emit cChanged();
    update();
}

void Blackout::paint(QPainter *painter)
{
    draw(*painter, size(), m_c);
}

QString Blackout::hint()
{
    return QStringLiteral("Make a fist again to bring the slide back");
}

double Blackout::hintSize(double c)
{
    // The floor holds while c is under about 8.6: c = 5 gives 12, c = 10 gives 14.
    return std::max(1.4 * c, 12.0);
}

void Blackout::draw(QPainter &painter, QSizeF size, double c)
{
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Font::body(hintSize(c)));
    painter.setPen(colorFromHex(0x77736A));
    // The box ends 5c above the deck's bottom, and the text sits on that edge.
    painter.drawText(QRectF(0, 0, size.width(), size.height() - 5 * c), Qt::AlignHCenter | Qt::AlignBottom, hint());
    painter.restore();
}
