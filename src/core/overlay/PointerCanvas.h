#pragma once

#include "core/overlay/PointerFootprint.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class OverlayState;

// The overlay's pointer layer: steps the state's motion model towards its
// targets and paints it, once per display frame while the overlay animates.
class PointerCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OverlayState *overlayState READ overlayState WRITE setOverlayState NOTIFY overlayStateChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    explicit PointerCanvas(QQuickItem *parent = nullptr);

    OverlayState *overlayState() const { return m_state; }
    void setOverlayState(OverlayState *state);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);

    // Steps the motion model to the steady clock's time and redraws.
    Q_INVOKABLE void advance();
    // Steps the motion model to `now` (seconds) and redraws.
    void advanceTo(double now);

    void paint(QPainter *painter) override;

    // Radius of the spotlight on a canvas of this size.
    static double spotRadius(QSizeF size);

signals:
    void overlayStateChanged();
    void reduceMotionChanged();

private:
    void redrawAll();

    OverlayState *m_state = nullptr;
    bool m_reduceMotion = false;
    double m_now = 0;
    bool m_spotLive = false;
    // What the last frame covered; the next one redraws only what differs.
    PointerFootprint m_drawn;
};
