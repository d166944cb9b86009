/*
 * Paints a yellow ground and lays slanted red parallelograms over it, gathered into one path and
 * filled together. Their left corners on the top edge come from starts, which steps by one stripe
 * plus one gap.
 */
#include "practice/Stripes.h"

#include "design/Colors.h"
#include "practice/PaintedField.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// About √2: a 45° stripe that is band wide across measures band × √2 along a horizontal edge.
constexpr double diagonal = 1.4142;

} // namespace

Stripes::Stripes(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void Stripes::setBand(double band) { setPaintedField(this, m_band, band); }

void Stripes::paint(QPainter *painter)
{
    draw(*painter, size(), m_band);
}

std::vector<double> Stripes::starts(double band, double w, double h)
{
    std::vector<double> xs;
    // These checks also keep the loop below finite: a zero band would never advance x, and an
    // infinite width would never be reached.
    if (!(band > 0) || !std::isfinite(band) || !std::isfinite(w) || !std::isfinite(h))
        return xs;
    // Stripes shift right by h on the way down, so one starting at -h meets the bottom edge at 0.
    // With band 10 and h 20 the starts are -20, 8.28, 36.57 and so on.
    for (double x = -h; x < w + h; x += 2 * diagonal * band)
        xs.push_back(x);
    return xs;
}

void Stripes::draw(QPainter &painter, QSizeF size, double band)
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, w, h), G::flagYellow());
    QPainterPath stripes;
    stripes.setFillRule(Qt::WindingFill);
    const double across = diagonal * band;
    for (const double x : starts(band, w, h)) {
        QPainterPath one;
        one.moveTo(x, 0);
        one.lineTo(x + across, 0);
        // Moving h sideways over a height of h gives the 45° slope.
        one.lineTo(x + across + h, h);
        one.lineTo(x + h, h);
        one.closeSubpath();
        stripes.addPath(one);
    }
    painter.fillPath(stripes, G::flagRed());
    painter.restore();
}
