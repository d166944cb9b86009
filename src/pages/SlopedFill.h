#pragma once

#include <QColor>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The part of the item below a straight line from its left edge to its right
// edge, filled in one colour: the yellow field of the About page's monogram.
// Painted rather than a shape, because Qt Quick's software renderer draws a
// shape that has scrolled wholly out of a clipping page over whatever lies
// beyond the page.
class SlopedFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // Where the line meets the left and the right edge, as a share of the
    // height from the top.
    Q_PROPERTY(double leftEdge READ leftEdge WRITE setLeftEdge NOTIFY changed)
    Q_PROPERTY(double rightEdge READ rightEdge WRITE setRightEdge NOTIFY changed)

public:
    explicit SlopedFill(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double leftEdge() const { return m_left; }
    void setLeftEdge(double left);
    double rightEdge() const { return m_right; }
    void setRightEdge(double right);

    void paint(QPainter *painter) override;

    // The filled area in a w × h item; the shares are kept within 0 and 1.
    static QPolygonF area(double w, double h, double left, double right);

signals:
    void changed();

private:
    QColor m_color;
    double m_left = 1;
    double m_right = 1;
};
