#pragma once

#include "practice/TickingItem.h"

#include <QtQml/qqmlregistration.h>

// Three chevrons in an endless wave running the way they point: right on the
// "next" slide (ink), left on the "back" slide (yellow). Sized to the row
// plus room for the wave's swing and the stroke.
class Chevrons : public TickingItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool back READ back WRITE setBack NOTIFY changed)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)

public:
    struct Look
    {
        double opacity = 0;
        double offset = 0; // in c, along the x axis
    };

    explicit Chevrons(QQuickItem *parent = nullptr);

    bool back() const { return m_back; }
    void setBack(bool back);
    double c() const { return m_c; }
    void setC(double c);

    void paint(QPainter *painter) override;

    // Seconds into the 1.5 s cycle of a chevron `lag` places behind the
    // leader, for any time.
    static double phase(double now, int lag);
    // 0 → 1 over the first 40 % of the cycle, back to 0 over the rest.
    static double envelope(double u);
    // Chevron i (0…2, left to right) at `now`.
    static Look look(double now, int i, bool back);
    static QSizeF itemSize(double c);
    static void draw(QPainter &painter, QSizeF size, double now, bool back, double c);

signals:
    void changed();

private:
    void resize();

    bool m_back = false;
    double m_c = 0;
};
