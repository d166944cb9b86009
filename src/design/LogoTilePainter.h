#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The logo on its yellow rounded tile. The tile fills the item; QML gives it
// its size (LogoTile.qml's default is 28).
class LogoTilePainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LogoTilePainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The tile in a square of side `side` at the painter's origin.
    static void draw(QPainter &painter, double side);
};
