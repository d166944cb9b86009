/*
 * Fills the part of an item below a sloping line. The setters store a value and emit changed(),
 * which the constructor ties to update(), and paint() then fills the polygon from area().
 */
#include "pages/SlopedFill.h"

#include <QPainter>

#include <algorithm>

SlopedFill::SlopedFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SlopedFill::changed, this, [this] { update(); });
}

void SlopedFill::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

void SlopedFill::setLeftEdge(double left)
{
    if (left == m_left)
        return;
    m_left = left;
    emit changed();
}

void SlopedFill::setRightEdge(double right)
{
    if (right == m_right)
        return;
    m_right = right;
    emit changed();
}

QPolygonF SlopedFill::area(double w, double h, double left, double right)
{
    // Heights count from the top: a share of 0.25 at h = 40 puts the line's end at y = 10. With
    // both shares at 1, the default, the area is empty.
    const double l = std::clamp(left, 0.0, 1.0) * h;
    const double r = std::clamp(right, 0.0, 1.0) * h;
    return QPolygonF({{0, l}, {w, r}, {w, h}, {0, h}});
}

void SlopedFill::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPolygon(area(width(), height(), m_left, m_right));
}
