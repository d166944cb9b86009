/*
 * Stores the values its model pushes for a practice frame and turns them into QML types when a
 * view reads them. Setters store first and signal after, so a handler reads the new values. Absent
 * optionals reach QML as invalid variants, which it sees as undefined; absent points become an
 * empty list.
 */
#include "practice/PracticeLive.h"

#include <QPointF>
#include <QVariantMap>

#include <algorithm>

namespace {

QVariant pointQml(const std::optional<Pt> &p)
{
    return p ? QVariant(QPointF(p->x, p->y)) : QVariant();
}

} // namespace

PracticeLive::PracticeLive(QObject *parent) : QObject(parent) { }

void PracticeLive::setPoints(const std::optional<std::vector<Pt>> &points)
{
    m_points = points;
    emit pointsChanged();
}

void PracticeLive::setPointer(std::optional<Pt> laser, std::optional<Pt> spot, std::optional<Pt> locked)
{
    m_laser = laser;
    m_spot = spot;
    m_locked = locked;
    // One signal covers all three positions, so it waits until the last is stored.
    emit pointerChanged();
}

void PracticeLive::setAim(std::optional<Aim> aim)
{
    m_aim = aim;
    emit aimChanged();
}

void PracticeLive::setShape(const QString &shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    emit shapeChanged();
}

void PracticeLive::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

void PracticeLive::setHold(double hold)
{
    // NaN reads as no hold.
    const double clamped = hold > 0 ? std::min(hold, 1.0) : 0.0;
    // Compared after clamping, so 1.2 followed by 1.5 stays at 1 and signals once.
    if (clamped == m_hold)
        return;
    m_hold = clamped;
    emit holdChanged();
}

QVariantList PracticeLive::pointList() const
{
    QVariantList list;
    if (!m_points)
        return list;
    list.reserve(int(m_points->size()));
    for (const Pt &p : *m_points)
        list.append(QPointF(p.x, p.y));
    return list;
}

QVariant PracticeLive::laserQml() const
{
    return pointQml(m_laser);
}

QVariant PracticeLive::spotQml() const
{
    return pointQml(m_spot);
}

QVariant PracticeLive::lockedQml() const
{
    return pointQml(m_locked);
}

QVariant PracticeLive::aimQml() const
{
    if (!m_aim)
        return {};
    // Same clamp as setHold: -0.2 or NaN gives 0, and 1.3 gives 1.
    const double progress = m_aim->progress > 0 ? std::min(m_aim->progress, 1.0) : 0.0;
    return QVariantMap{{QStringLiteral("dir"), qlonglong(m_aim->dir)},
                       {QStringLiteral("progress"), progress},
                       {QStringLiteral("fired"), m_aim->fired},
                       {QStringLiteral("next"), m_aim->dir >= 1}};
}
