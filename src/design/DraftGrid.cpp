/*
 * Builds the grid as thin rectangles in one path and fills it with faint ink, repainting when the
 * appearance changes because the ink is looked up during drawing.
 */
#include "design/DraftGrid.h"

#include "design/Appearance.h"
#include "design/Colors.h"

#include <QPainter>

DraftGrid::DraftGrid(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(Appearance::instance(), &Appearance::changed, this, [this] { update(); });
}

void DraftGrid::paint(QPainter *painter)
{
    draw(*painter, size());
}

std::vector<double> DraftGrid::linePositions(double length)
{
    std::vector<double> positions;
    // The end is exclusive: a length of 160 gives 79 and 159, a length of 79 gives none.
    for (double at = 79; at < length; at += 80)
        positions.push_back(at);
    return positions;
}

QPainterPath DraftGrid::path(const QSizeF &size)
{
    QPainterPath lines;
    // The default odd-even rule would leave holes where two rectangles cross.
    lines.setFillRule(Qt::WindingFill);
    for (double x : linePositions(size.width()))
        lines.addRect(x, 0, 1, size.height());
    for (double y : linePositions(size.height()))
        lines.addRect(0, y, size.width(), 1);
    return lines;
}

void DraftGrid::draw(QPainter &painter, const QSizeF &size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(size), withOpacity(G::ink(), 0.05));
    painter.restore();
}
