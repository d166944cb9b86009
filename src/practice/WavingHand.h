#pragma once

#include "practice/TickingItem.h"

#include <QtQml/qqmlregistration.h>

// The hello gate's open hand, waving ±8° about its wrist every 1.6 s. The
// pictogram takes a 14c × 10.5c frame; the item adds room on the sides and
// on top for the swing.
class WavingHand : public TickingItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)

public:
    explicit WavingHand(QQuickItem *parent = nullptr);

    double c() const { return m_c; }
    void setC(double c);

    void paint(QPainter *painter) override;

    // Degrees, clockwise, at `now` seconds.
    static double angle(double now);
    // The pictogram's frame inside an item of `size`.
    static QRectF glyphFrame(QSizeF size, double c);
    static void draw(QPainter &painter, QSizeF size, double now, double c);

signals:
    void changed();

private:
    double m_c = 0;
};
