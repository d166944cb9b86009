#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

// The product mark, a hand with the index finger raised and a laser dot above
// it, as coordinates on a 1254-unit square artboard (origin top left, y down).
namespace LogoGeometry {

constexpr double artboard = 1254;

// Nine polylines, drawn in this order.
const std::vector<std::vector<QPointF>> &strokes();
const std::vector<QPointF> &knuckles();
QPointF tip();
QPointF dot();
// The extent of the mark, used to fit it into the status icon.
QRectF bounds();

// The nine strokes as one path, each point placed at point × scale + origin.
QPainterPath path(double scale, QPointF origin);

} // namespace LogoGeometry
