#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A colour with the paper grain tiled over it: multiplied at 0.22 in the light
// appearance, screened at 0.05 in the dark one. Painted in C++ because Qt
// Quick 6.4 has no blend modes. Ignores clicks.
class GrainBackground : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Unset (invalid) means G.paper of the current appearance.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit GrainBackground(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // One texture pixel covers half a point, so a tile covers 80 × 80 points.
    static void draw(QPainter &painter, const QRectF &rect, const QColor &color, bool dark);

signals:
    void colorChanged();

private:
    QColor m_color;
};
