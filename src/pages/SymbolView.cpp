#include "pages/SymbolView.h"

#include <QPainter>
#include <QPainterPath>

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
             p.drawArc(QRectF(17, 5, 5, 5), 30 * 16, 120 * 16);
         }},
        {QStringLiteral("hand.point.up.left"),
         [](QPainter &p, const QPen &) {
             QPainterPath hand;
             hand.moveTo(9, 13);
             hand.lineTo(9, 4.5);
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
             shield.cubicTo(19.5, 16, 16, 19.5, 12, 21.5);
             shield.cubicTo(8, 19.5, 4.5, 16, 4.5, 11);
             shield.lineTo(4.5, 5.5);
             shield.closeSubpath();
             p.drawPath(shield);
             QPainterPath body;
             body.addRect(QRectF(9, 11, 6, 5));
             fill(p, pen, body);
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
             p.drawPolyline(QPolygonF({{4, 8}, {3, 8}, {3, 20}, {17, 20}, {17, 19}}));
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
    if (found == drawings().end() || side <= 0)
        return false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    const QPen pen(color, 1.7 * qMax(weight, 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    found->second(painter, pen);
    painter.restore();
    return true;
}
