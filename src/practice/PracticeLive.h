#pragma once

#include "core/overlay/PointerPhysics.h"
#include "tracking/EngineRecords.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The hand state of the latest practice frame, drawn by the practice views.
// Owned by its PracticeModel; main thread only.
//
// The pointer fields (points, laser, spot, locked, aim) signal on every
// practice frame, so their views follow the frame rate; shape, enabled and
// hold signal only on a real change.
class PracticeLive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its PracticeModel")

    // The frame's 21 hand points as QML points (fractions of the camera
    // window, origin top-left, not mirrored: what HandSkeleton takes); empty
    // when the frame had no accepted hand.
    Q_PROPERTY(QVariantList points READ pointList NOTIFY pointsChanged)
    Q_PROPERTY(bool hasPoints READ hasPoints NOTIFY pointsChanged)
    // QML points as fractions of the deck, origin top-left; undefined when
    // absent. laser: the engine's cursor while its laser is on; spot: the live
    // spotlight; locked: the locked spotlight.
    Q_PROPERTY(QVariant laser READ laserQml NOTIFY pointerChanged)
    Q_PROPERTY(QVariant spot READ spotQml NOTIFY pointerChanged)
    Q_PROPERTY(QVariant locked READ lockedQml NOTIFY pointerChanged)
    // The pointing progress before a slide change, undefined when absent:
    // { dir, progress (0…1), fired, next (dir ≥ 1: towards the next slide,
    // on the right) }.
    Q_PROPERTY(QVariant aim READ aimQml NOTIFY aimChanged)
    Q_PROPERTY(QString shape READ shape NOTIFY shapeChanged)
    // Gesture control is on (false after the three-finger off gesture).
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    // Fist-hold progress, 0…1.
    Q_PROPERTY(double hold READ hold NOTIFY holdChanged)

public:
    explicit PracticeLive(QObject *parent = nullptr);

    const std::optional<std::vector<Pt>> &points() const { return m_points; }
    void setPoints(const std::optional<std::vector<Pt>> &points);
    std::optional<Pt> laser() const { return m_laser; }
    std::optional<Pt> spot() const { return m_spot; }
    std::optional<Pt> locked() const { return m_locked; }
    void setPointer(std::optional<Pt> laser, std::optional<Pt> spot, std::optional<Pt> locked);
    std::optional<Aim> aim() const { return m_aim; }
    void setAim(std::optional<Aim> aim);
    QString shape() const { return m_shape; }
    void setShape(const QString &shape);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    double hold() const { return m_hold; }
    // Clamped to 0…1.
    void setHold(double hold);

    // The laser and spotlight motion of the practice decks, stepped and drawn
    // by the practice pointer layer once per drawn frame (positions in that
    // layer's points). Never replaced.
    PointerPhysics &physics() { return m_physics; }
    const PointerPhysics &physics() const { return m_physics; }

    // For QML.
    QVariantList pointList() const;
    bool hasPoints() const { return m_points.has_value(); }
    QVariant laserQml() const;
    QVariant spotQml() const;
    QVariant lockedQml() const;
    QVariant aimQml() const;

signals:
    void pointsChanged();
    void pointerChanged();
    void aimChanged();
    void shapeChanged();
    void enabledChanged();
    void holdChanged();

private:
    std::optional<std::vector<Pt>> m_points;
    std::optional<Pt> m_laser;
    std::optional<Pt> m_spot;
    std::optional<Pt> m_locked;
    std::optional<Aim> m_aim;
    QString m_shape = QStringLiteral("none");
    bool m_enabled = true;
    double m_hold = 0;
    PointerPhysics m_physics;
};
