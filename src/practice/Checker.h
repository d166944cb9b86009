#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The chequered band of the black-screen slide: 4 × 8 cells over whatever
// frame it gets, navy and white, the top-left cell navy.
class Checker : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit Checker(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    static bool navy(int row, int column) { return (row + column) % 2 == 0; }
    static void draw(QPainter &painter, QSizeF size);
};
