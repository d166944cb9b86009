#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The fist-hold progress on the black-screen slide: a faint navy track and
// an arc from twelve o'clock, clockwise, full at hold 1.
class HoldRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hold READ hold WRITE setHold NOTIFY changed)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)

public:
    explicit HoldRing(QQuickItem *parent = nullptr);

    double hold() const { return m_hold; }
    void setHold(double hold);
    double c() const { return m_c; }
    void setC(double c);

    void paint(QPainter *painter) override;

    static void draw(QPainter &painter, QSizeF size, double hold, double c);

signals:
    void changed();

private:
    double m_hold = 0;
    double m_c = 0;
};
