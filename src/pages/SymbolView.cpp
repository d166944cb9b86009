/*
 * Draws named symbols from a table that maps each name to a function. draw() looks the name up,
 * maps a 24 by 24 grid onto the centred square of the target and sets a round-ended pen with no
 * brush; the function then draws in grid coordinates. Outlines therefore stay hollow, and solid
 * parts go through fill(), which takes its colour from the pen. Painter changes made by a drawing
 * last only until draw() restores the painter. The item's setters store a value, signal and ask
 * for a repaint, which ends in the same draw().
 */
#include "pages/SymbolView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Each symbol is drawn on a 24 × 24 grid; `pen` is the line pen, fills use
// the pen's colour.
using Drawing = std::function<void(QPainter &, const QPen &)>;

void fill(QPainter &p, const QPen &pen, const QPainterPath &path)
{
    p.fillPath(path, pen.color());
}

// A filled shape with a line mark cut out of it, so the mark shows whatever
// lies beneath.
void fillWithMark(QPainter &p, const QPen &pen, const QPainterPath &shape, const QPainterPath &mark, double width)
{
    // The mark is only a centre line, so it is first widened into an outline of the given width,
    // in grid units. That area can then be subtracted from the shape.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    fill(p, pen, shape.subtracted(stroker.createStroke(mark)));
}

QPainterPath circle(double radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), radius, radius);
    return path;
}

// An exclamation mark centred on x = 12 between the two heights.
QPainterPath exclamation(double top, double bottom)
{
    QPainterPath mark;
    mark.moveTo(12, top);
    // The stem stops 3.5 above the dot. With a 2.2 wide round stroke, each end reaches 1.1
    // further, which leaves a gap of 1.3 between them.
    mark.lineTo(12, bottom - 3.5);
    mark.moveTo(12, bottom);
    // This tiny segment gives the stroker something to put its round caps on, and they make the
    // dot.
    mark.lineTo(12, bottom + 0.01);
    return mark;
}

// The table is built on the first call and shared by all later ones. Names must match exactly,
// including case.
const std::map<QString, Drawing> &drawings()
{
    static const std::map<QString, Drawing> table = {
        {QStringLiteral("house"),
         [](QPainter &p, const QPen &) {
             p.drawPolyline(QPolygonF({{3, 11.5}, {12, 4}, {21, 11.5}}));
             p.drawPolyline(QPolygonF({{5.5, 10}, {5.5, 20}, {18.5, 20}, {18.5, 10}}));
             p.drawPolyline(QPolygonF({{10, 20}, {10, 14.5}, {14, 14.5}, {14, 20}}));
         }},
        {QStringLiteral("figure.wave"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath head;
             head.addEllipse(QPointF(11, 4.5), 2.2, 2.2);
             fill(p, pen, head);
             p.drawPolyline(QPolygonF({{11, 8}, {10.5, 14}, {8, 21}}));
             p.drawLine(QPointF(10.5, 14), QPointF(14, 21));
             p.drawPolyline(QPolygonF({{5, 12}, {8, 9.5}, {11, 9}, {15, 6.5}, {17.5, 3}}));
             // QPainter counts arc angles in sixteenths of a degree, anticlockwise from three
             // o'clock. This arc runs from 30 to 150 degrees, over the top of its box.
             p.drawArc(QRectF(17, 5, 5, 5), 30 * 16, 120 * 16);
         }},
        {QStringLiteral("hand.point.up.left"),
         [](QPainter &p, const QPen &) {
             QPainterPath hand;
             hand.moveTo(9, 13);
             hand.lineTo(9, 4.5);
             // The fingertip: the arc starts at the left of its box, (9, 4.5), exactly where the
             // line ended, and sweeps clockwise over the top to (12, 4.5). If the box moved
             // without the line, arcTo would add a joining line.
             hand.arcTo(QRectF(9, 3, 3, 3), 180, -180);
             hand.lineTo(12, 11);
             hand.lineTo(17, 11.5);
             hand.quadTo(19.5, 12, 19, 15);
             hand.lineTo(18, 19);
             hand.quadTo(17.5, 21, 15, 21);
             hand.lineTo(11, 21);
             hand.quadTo(8.5, 21, 7, 18.5);
             hand.lineTo(4.5, 14.5);
             hand.quadTo(4, 12.5, 6, 12.5);
             hand.lineTo(9, 15);
             p.drawPath(hand);
             p.drawLine(QPointF(14.5, 11.5), QPointF(14.5, 14));
         }},
        {QStringLiteral("slider.horizontal.3"),
         [](QPainter &p, const QPen &) {
             const double rows[] = {6, 12, 18};
             const double knobs[] = {15, 8, 13};
             for (int i = 0; i < 3; ++i) {
                 // The track is drawn in two pieces that stop at the knob's radius of 2, because
                 // the knob is hollow and would show a line passing through it. For the knob at 15
                 // they run from 3 to 13 and from 17 to 21.
                 p.drawLine(QPointF(3, rows[i]), QPointF(knobs[i] - 2, rows[i]));
                 p.drawLine(QPointF(knobs[i] + 2, rows[i]), QPointF(21, rows[i]));
                 p.drawEllipse(QPointF(knobs[i], rows[i]), 2, 2);
             }
         }},
        {QStringLiteral("lock.shield"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath shield;
             shield.moveTo(12, 2.5);
             shield.lineTo(19.5, 5.5);
             shield.lineTo(19.5, 11);
             // The two curves mirror each other about x = 12 and meet in the shield's point at
             // (12, 21.5).
             shield.cubicTo(19.5, 16, 16, 19.5, 12, 21.5);
             shield.cubicTo(8, 19.5, 4.5, 16, 4.5, 11);
             shield.lineTo(4.5, 5.5);
             shield.closeSubpath();
             p.drawPath(shield);
             QPainterPath body;
             body.addRect(QRectF(9, 11, 6, 5));
             fill(p, pen, body);
             // The upper half of this ellipse ends at y = 10.5, half a unit above the body. At
             // weight 1 the pen's round caps reach 0.85 further and close that gap.
             p.drawArc(QRectF(10, 7.5, 4, 6), 0, 180 * 16);
         }},
        {QStringLiteral("person.crop.circle"),
         [](QPainter &p, const QPen &) {
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             p.drawEllipse(QPointF(12, 9.5), 3.2, 3.2);
             p.drawArc(QRectF(6, 14.5, 12, 9), 30 * 16, 120 * 16);
         }},
        {QStringLiteral("sidebar.left"),
         [](QPainter &p, const QPen &) {
             p.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
             p.drawLine(QPointF(9, 5), QPointF(9, 19));
             p.drawLine(QPointF(5, 8.5), QPointF(7, 8.5));
             p.drawLine(QPointF(5, 11), QPointF(7, 11));
         }},
        {QStringLiteral("play.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath play;
             play.addPolygon(QPolygonF({{6, 3.5}, {20, 12}, {6, 20.5}}));
             play.closeSubpath();
             fill(p, pen, play);
         }},
        {QStringLiteral("stop.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath stop;
             stop.addRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
             fill(p, pen, stop);
         }},
        {QStringLiteral("video.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath camera;
             camera.addRoundedRect(QRectF(2, 7, 13, 10), 2, 2);
             // The lens starts at 15.5 and the body ends at 15, so a thin gap keeps the two apart
             // though they are filled as one path.
             camera.addPolygon(QPolygonF({{15.5, 10.5}, {22, 7}, {22, 17}, {15.5, 13.5}}));
             camera.closeSubpath();
             fill(p, pen, camera);
         }},
        {QStringLiteral("video.slash"),
         [](QPainter &p, const QPen &) {
             p.drawRoundedRect(QRectF(2.5, 7, 12.5, 10), 2, 2);
             p.drawPolygon(QPolygonF({{15.5, 10.5}, {21.5, 7.5}, {21.5, 16.5}, {15.5, 13.5}}));
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        {QStringLiteral("rectangle.on.rectangle"),
         [](QPainter &p, const QPen &) {
             p.drawRoundedRect(QRectF(7, 4, 14, 11), 2, 2);
             // Only the visible part of the rear rectangle is drawn, since the front one is hollow
             // and would not cover the rest.
             p.drawPolyline(QPolygonF({{4, 8}, {3, 8}, {3, 20}, {17, 20}, {17, 19}}));
         }},
        {QStringLiteral("camera.aperture"),
         [](QPainter &p, const QPen &) {
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             for (int i = 0; i < 6; ++i) {
                 // Six lines start 60 degrees apart on the rim and end on an inner circle of
                 // radius 4, turned on by 2.1 radians, about 120 degrees. The first runs from
                 // (21.5, 12) to about (10, 15.5).
                 const double a = i * M_PI / 3;
                 const QPointF from(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
                 const QPointF to(12 + 4 * std::cos(a + 2.1), 12 + 4 * std::sin(a + 2.1));
                 p.drawLine(from, to);
             }
         }},
        {QStringLiteral("hand.raised"),
         [](QPainter &p, const QPen &) {
             QPainterPath hand;
             hand.moveTo(7, 13);
             hand.lineTo(7, 6.5);
             // Each of the four fingers is 2.6 wide and starts at the x where the last one ended:
             // 7, 9.6, 12.2 and 14.8. Each arc box begins 1.3, half its height, above the end of
             // the line before it, so the tip joins without a step.
             hand.arcTo(QRectF(7, 5, 2.6, 2.6), 180, -180);
             hand.lineTo(9.6, 11);
             hand.lineTo(9.6, 4);
             hand.arcTo(QRectF(9.6, 2.7, 2.6, 2.6), 180, -180);
             hand.lineTo(12.2, 11);
             hand.lineTo(12.2, 4.8);
             hand.arcTo(QRectF(12.2, 3.5, 2.6, 2.6), 180, -180);
             hand.lineTo(14.8, 11.5);
             hand.lineTo(14.8, 7.5);
             hand.arcTo(QRectF(14.8, 6.2, 2.6, 2.6), 180, -180);
             hand.lineTo(17.4, 15);
             hand.quadTo(17.4, 21, 12, 21);
             hand.quadTo(8.5, 21, 6.5, 17.5);
             hand.lineTo(4.2, 13.5);
             hand.quadTo(3.8, 11.8, 5.6, 12.2);
             hand.lineTo(7, 14);
             p.drawPath(hand);
         }},
        {QStringLiteral("video"),
         [](QPainter &p, const QPen &) {
             p.drawRoundedRect(QRectF(2.5, 7, 12.5, 10), 2, 2);
             p.drawPolygon(QPolygonF({{15.5, 10.5}, {21.5, 7.5}, {21.5, 16.5}, {15.5, 13.5}}));
         }},
        {QStringLiteral("display"),
         [](QPainter &p, const QPen &) {
             p.drawRoundedRect(QRectF(2.5, 4, 19, 13), 1.5, 1.5);
             p.drawLine(QPointF(12, 17), QPointF(12, 20));
             p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
         }},
        {QStringLiteral("keyboard"),
         [](QPainter &p, const QPen &pen) {
             p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
             QPainterPath keys;
             for (int row = 0; row < 2; ++row) {
                 // A step of 2.6 with keys of 1.4 leaves gaps of 1.2. The sixth key ends at x = 19
                 // and the second row at y = 12.6, clear of the line at y = 15.
                 for (int col = 0; col < 6; ++col)
                     keys.addRect(QRectF(4.6 + col * 2.6, 8.6 + row * 2.6, 1.4, 1.4));
             }
             fill(p, pen, keys);
             p.drawLine(QPointF(7.5, 15), QPointF(16.5, 15));
         }},
        {QStringLiteral("pause.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath bars;
             bars.addRoundedRect(QRectF(6, 4, 4, 16), 1, 1);
             bars.addRoundedRect(QRectF(14, 4, 4, 16), 1, 1);
             fill(p, pen, bars);
         }},
        {QStringLiteral("chevron.down"),
         [](QPainter &p, const QPen &) { p.drawPolyline(QPolygonF({{5, 9}, {12, 16}, {19, 9}})); }},
        {QStringLiteral("chevron.up"),
         [](QPainter &p, const QPen &) { p.drawPolyline(QPolygonF({{5, 15}, {12, 8}, {19, 15}})); }},
        {QStringLiteral("checkmark"),
         [](QPainter &p, const QPen &) { p.drawPolyline(QPolygonF({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}})); }},
        {QStringLiteral("arrow.right"),
         [](QPainter &p, const QPen &) {
             p.drawLine(QPointF(4, 12), QPointF(20, 12));
             p.drawPolyline(QPolygonF({{13.5, 5.5}, {20, 12}, {13.5, 18.5}}));
         }},
        {QStringLiteral("exclamationmark.triangle.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath triangle;
             triangle.moveTo(12, 2.5);
             triangle.lineTo(22, 20.5);
             triangle.lineTo(2, 20.5);
             triangle.closeSubpath();
             fillWithMark(p, pen, triangle, exclamation(8.5, 17.5), 2.2);
         }},
        {QStringLiteral("circle.dashed"),
         [](QPainter &p, const QPen &pen) {
             // Dash lengths count in pen widths, so at weight 1 a dash is 3.74 units and a gap
             // 2.72. Flat caps keep those lengths, whereas round caps would lengthen each dash by
             // a whole pen width and narrow the gaps to 1.02.
             QPen dashed = pen;
             dashed.setCapStyle(Qt::FlatCap);
             dashed.setDashPattern({2.2, 1.6});
             p.setPen(dashed);
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
         }},
        {QStringLiteral("checkmark.circle.fill"),
         [](QPainter &p, const QPen &pen) {
             QPainterPath mark;
             mark.moveTo(7.5, 12.5);
             mark.lineTo(10.8, 15.8);
             mark.lineTo(16.8, 8.8);
             // A radius of 10.5 comes close to the outer edge of the stroked circles, which is 9.5
             // plus half the pen, or 10.35 at weight 1, so filled and outlined symbols look
             // equally large.
             fillWithMark(p, pen, circle(10.5), mark, 2.2);
         }},
        {QStringLiteral("exclamationmark.circle.fill"),
         [](QPainter &p, const QPen &pen) {
             fillWithMark(p, pen, circle(10.5), exclamation(6.5, 17), 2.2);
         }},
    };
    return table;
}

} // namespace

SymbolView::SymbolView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SymbolView::setName(const QString &name)
{
    // An unchanged value returns early here and in the other setters, which saves a repaint and a
    // needless signal to bindings.
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
    update();
}

void SymbolView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void SymbolView::setWeight(double weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    emit changed();
    update();
}

void SymbolView::paint(QPainter *painter)
{
    // The result is dropped, so an item with an unknown name simply stays empty.
    draw(*painter, QRectF(0, 0, width(), height()), m_name, m_color, m_weight);
}

bool SymbolView::known(const QString &name)
{
    return drawings().count(name) > 0;
}

bool SymbolView::draw(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color, double weight)
{
    const auto found = drawings().find(name);
    const double side = qMin(rect.width(), rect.height());
    // Both checks come before the painter is touched. A rectangle without width or height also
    // gives false, even for a known name.
    if (found == drawings().end() || side <= 0)
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scaling, so it is measured in the caller's units. For a 96 by 48
    // rectangle at the origin the side is 48, the grid starts at (24, 0) and is doubled, and its
    // centre (12, 12) lands on (48, 24).
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    // The width is in grid units and grows with the symbol: 1.7 at weight 1 becomes 3.4 in a
    // square of side 48. The floor of 0.1 matters because Qt draws a pen of width 0 as a one-pixel
    // line at any scale.
    const QPen pen(color, 1.7 * qMax(weight, 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    found->second(painter, pen);
    painter.restore();
    return true;
}
