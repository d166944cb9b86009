#pragma once

#include "tracking/EngineRecords.h"

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The pointing-progress arrow over a deck: a bar that fills while the hand
// points sideways, then a triangle that kicks forward when the slide change
// fires. Covers the whole deck; takes no clicks.
class AimIndicator : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // An object with dir, progress and fired, or null for none.
    Q_PROPERTY(QVariant aim READ aimValue WRITE setAimValue NOTIFY changed)
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)
    // 0 at rest, 1 kicked out by 1.2c (springs in QML, after aim.fired).
    Q_PROPERTY(double kick READ kick WRITE setKick NOTIFY changed)
    // Where the left and the right arrow's rows stand, in deck units above
    // the bottom edge; 0 keeps them at mid-height. A deck moves them down,
    // clear of what its slides show there.
    Q_PROPERTY(double leftFromBottom READ leftFromBottom WRITE setLeftFromBottom NOTIFY changed)
    Q_PROPERTY(double rightFromBottom READ rightFromBottom WRITE setRightFromBottom NOTIFY changed)
    Q_PROPERTY(bool fired READ fired NOTIFY changed)

public:
    explicit AimIndicator(QQuickItem *parent = nullptr);

    const std::optional<Aim> &aim() const { return m_aim; }
    void setAim(const std::optional<Aim> &aim);
    QVariant aimValue() const;
    void setAimValue(const QVariant &value);
    double c() const { return m_c; }
    void setC(double c);
    double kick() const { return m_kick; }
    void setKick(double kick);
    double leftFromBottom() const { return m_leftFromBottom; }
    void setLeftFromBottom(double units);
    double rightFromBottom() const { return m_rightFromBottom; }
    void setRightFromBottom(double units);
    bool fired() const { return m_aim && m_aim->fired; }

    void paint(QPainter *painter) override;
    // Where the meter and the arrow at rest stand, in the item; empty
    // without an aim.
    Q_INVOKABLE QRectF bounds() const;

    static std::optional<Aim> aimFrom(const QVariant &value);
    // Any dir of 0 or below points left.
    static bool pointsRight(const Aim &aim) { return aim.dir >= 1; }
    // The meter's box and the triangle's box (before its kick), in a deck of
    // `size`, their row `fromBottom` deck units above its bottom (0: at
    // mid-height).
    static QRectF meterRect(QSizeF size, double c, bool right, double fromBottom = 0);
    static QRectF triangleRect(QSizeF size, double c, bool right, double fromBottom = 0);
    static void draw(QPainter &painter, QSizeF size, const std::optional<Aim> &aim, double c, double kick,
                     double fromBottom = 0);

signals:
    void changed();

private:
    std::optional<Aim> m_aim;
    double m_c = 0;
    double m_kick = 0;
    double m_leftFromBottom = 0;
    double m_rightFromBottom = 0;

    double fromBottom() const;
};
