#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The gesture-control state on the off-switch slide: "GESTURES" over a big
// green ON or red OFF, on a dark rounded box with a soft shadow. The item is
// the box plus room for its shadow; it sizes itself from c.
class PowerBox : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // 1 shows ON, 0 OFF; QML eases it between the two.
    Q_PROPERTY(double on READ on WRITE setOn NOTIFY changed)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)

public:
    explicit PowerBox(QQuickItem *parent = nullptr);

    double on() const { return m_on; }
    void setOn(double on);
    double c() const { return m_c; }
    void setC(double c);

    void paint(QPainter *painter) override;

    // The box itself, at least 21c wide.
    static QSizeF boxSize(double c);
    // Room around the box for the shadow's spread and drop.
    static double margin(double c) { return 3 * c; }
    static void draw(QPainter &painter, QSizeF size, double on, double c);

signals:
    void changed();

private:
    double m_on = 1;
    double m_c = 0;
};
