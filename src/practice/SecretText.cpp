/*
 * Paints a two-line message against the bottom right of a box whose margins and font size scale
 * with c. The item's paint goes through the static draw, which other painters can call to get the
 * same placement. Measuring in letters repeats draw's font, box, alignment and text, so a change
 * to one of these must be made in both.
 */
#include "practice/SecretText.h"

#include "design/Font.h"

#include <QFontMetricsF>
#include <QPainter>

SecretText::SecretText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void SecretText::setC(double c)
{
    if (c == m_c)
        return;
    m_c = c;
    emit changed();
    update();
}

void SecretText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void SecretText::paint(QPainter *painter)
{
    draw(*painter, size(), m_c, m_color);
}

QString SecretText::text()
{
    return QStringLiteral("ONLY WHAT YOU\nLIGHT UP GETS SEEN.");
}

QRectF SecretText::frame(QSizeF size, double c)
{
    // With c = 10 in a 1000 × 600 size the box is 930 × 535.
    return QRectF(0, 0, size.width() - 7 * c, size.height() - 6.5 * c);
}

QRectF SecretText::letters(QSizeF size, double c)
{
    // The negated test also turns away NaN, which c <= 0 would let through.
    if (!(c > 0))
        return {};
    return QFontMetricsF(Font::display(7.6 * c)).boundingRect(frame(size, c), Qt::AlignRight | Qt::AlignBottom, text());
}

void SecretText::draw(QPainter &painter, QSizeF size, double c, const QColor &color)
{
    if (!(c > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Font::display(7.6 * c));
    painter.setPen(color);
    painter.drawText(frame(size, c), Qt::AlignRight | Qt::AlignBottom, text());
    painter.restore();
}
