/*
 * Paints upper-cased text on a rounded box measured from the font. The item's paint goes through
 * the same static draw that callers with their own painter can use, and draw takes its box from
 * chipSize, so the implicit size set by setText matches what is painted.
 */
#include "core/overlay/LabelChip.h"

#include "core/overlay/OverlayLook.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double marginX = 7;
constexpr double marginY = 4;

QFont labelFont()
{
    return OverlayLook::chipFont(11, 0.7);
}

} // namespace

LabelChip::LabelChip(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LabelChip::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    const QSizeF size = chipSize(text);
    setImplicitSize(size.width(), size.height());
    emit textChanged();
    update();
}

QSizeF LabelChip::chipSize(const QString &text)
{
    // Measures the upper-cased text because draw paints it that way; the width of the text as
    // given could be too small. The margins add 14 to the width and 8 to the height.
    const QFontMetricsF metrics(labelFont());
    return {metrics.horizontalAdvance(text.toUpper()) + 2 * marginX, metrics.height() + 2 * marginY};
}

void LabelChip::draw(QPainter &painter, const QString &text)
{
    const QRectF chip(QPointF(0, 0), chipSize(text));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OverlayLook::labelBackground());
    painter.drawRoundedRect(chip, cornerRadius, cornerRadius);
    painter.setFont(labelFont());
    painter.setPen(OverlayLook::chipText());
    painter.drawText(chip.adjusted(marginX, marginY, -marginX, -marginY), Qt::AlignCenter, text.toUpper());
    painter.restore();
}

void LabelChip::paint(QPainter *painter)
{
    draw(*painter, m_text);
}
