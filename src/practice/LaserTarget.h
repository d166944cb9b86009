#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One round target of the laser slide: a rim (yellow once hit, else white),
// a faint inner band and a yellow bull's-eye that pops in when hit. The
// bull's-eye scale springs in QML; the item is 9c square.
class LaserTarget : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hit READ hit WRITE setHit NOTIFY changed)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)
    // The bull's-eye's scale about its centre, 0…1.
    Q_PROPERTY(double eye READ eye WRITE setEye NOTIFY changed)

public:
    explicit LaserTarget(QQuickItem *parent = nullptr);

    bool hit() const { return m_hit; }
    void setHit(bool hit);
    double c() const { return m_c; }
    void setC(double c);
    double eye() const { return m_eye; }
    void setEye(double eye);

    void paint(QPainter *painter) override;

    static void draw(QPainter &painter, QSizeF size, bool hit, double eye, double c);

signals:
    void changed();

private:
    bool m_hit = false;
    double m_c = 0;
    double m_eye = 0;
};
