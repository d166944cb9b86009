#pragma once

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The faint drafting grid: 1-point lines every 80 points, drawn as one path
// filled once so crossings are no darker than lines. Ignores clicks.
class DraftGrid : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DraftGrid(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // Where the lines start along one side of the given length: 79, 159, …
    static std::vector<double> linePositions(double length);
    static QPainterPath path(const QSizeF &size);
    static void draw(QPainter &painter, const QSizeF &size);
};
