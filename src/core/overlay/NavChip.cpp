/*
 * Draws a direction chevron and its word on a capsule whose width depends on the word. setDir
 * changes the size and then asks for a repaint; paint hands over to the static draw, which lays
 * everything out inside chipSize. The two must use the same margins and spacing, or the word no
 * longer fits its space.
 */
#include "core/overlay/NavChip.h"

#include "core/overlay/OverlayLook.h"
#include "design/Colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double marginLeft = 12;
constexpr double marginRight = 14;
constexpr double marginY = 9;
constexpr double spacing = 8;
// The chevron of a 14-point heavy face: a bit over half as wide as tall.
constexpr QSizeF chevronSize(7, 12);
constexpr double chevronWeight = 2.6;

QFont titleFont()
{
    return OverlayLook::chipFont(13, 0.5);
}

void drawChevron(QPainter &painter, QRectF box, NavCommand dir)
{
    // The tip is on the side the chevron points to, so swapping the two x values mirrors the same
    // three-point path.
    const double tipX = dir == NavCommand::next ? box.right() : box.left();
    const double tailX = dir == NavCommand::next ? box.left() : box.right();
    QPainterPath path;
    path.moveTo(tailX, box.top());
    path.lineTo(tipX, box.center().y());
    path.lineTo(tailX, box.bottom());
    painter.setPen(QPen(G::signal(), chevronWeight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the brush left from the capsule would fill the open path as a triangle.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

NavChip::NavChip(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // setDir returns early for the direction already held, so the initial size has to be set here.
    updateSize();
}

void NavChip::setDir(NavCommand dir)
{
    if (m_dir == dir)
        return;
    m_dir = dir;
    updateSize();
    emit dirChanged();
    update();
}

void NavChip::updateSize()
{
    const QSizeF size = chipSize(m_dir);
    setImplicitSize(size.width(), size.height());
}

QString NavChip::title(NavCommand dir)
{
    return dir == NavCommand::next ? QStringLiteral("NEXT") : QStringLiteral("PREVIOUS");
}

QSizeF NavChip::chipSize(NavCommand dir)
{
    const QFontMetricsF metrics(titleFont());
    // The taller of chevron and text decides the height: with text 16 high the chip is 16 + 18 =
    // 34.
    const double content = std::max(chevronSize.height(), metrics.height());
    return {marginLeft + chevronSize.width() + spacing + metrics.horizontalAdvance(title(dir)) + marginRight,
            content + 2 * marginY};
}

void NavChip::draw(QPainter &painter, NavCommand dir)
{
    const QRectF chip(QPointF(0, 0), chipSize(dir));
    const double mid = chip.center().y();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OverlayLook::navBackground());
    painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);

    const QRectF chevron(QPointF(marginLeft, mid - chevronSize.height() / 2), chevronSize);
    // Half the stroke lies outside the path, so the box shrinks by 1.3 on each side: the path
    // spans 4.4 by 9.4 and the stroke with its round ends fills 7 by 12.
    drawChevron(painter, chevron.adjusted(chevronWeight / 2, chevronWeight / 2, -chevronWeight / 2,
                                          -chevronWeight / 2), dir);

    // The chevron spans x 12 to 19, so the word starts at 27; what remains before the right margin
    // is the advance measured in chipSize.
    const double textLeft = chevron.right() + spacing;
    painter.setFont(titleFont());
    painter.setPen(OverlayLook::chipText());
    painter.drawText(QRectF(textLeft, marginY, chip.width() - textLeft - marginRight, chip.height() - 2 * marginY),
                     Qt::AlignVCenter | Qt::AlignLeft, title(dir));
    painter.restore();
}

void NavChip::paint(QPainter *painter)
{
    draw(*painter, m_dir);
}
