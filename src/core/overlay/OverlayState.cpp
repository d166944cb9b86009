/*
 * Stores each overlay field and emits its change signal, after the write so that a slot reading
 * the getter sees the new value. Nothing is compared here: a caller that writes an equal value
 * still triggers the views bound to it.
 */
#include "core/overlay/OverlayState.h"

#include "core/overlay/OverlayLook.h"
#include "design/Colors.h"

// Starts as "idle", for which statusOpacity is 0, so the status dot is hidden until another status
// is set.
OverlayState::OverlayState(QObject *parent)
    : QObject(parent), m_status(QStringLiteral("idle")), m_laserColor(G::laserRed())
{
}

void OverlayState::setLaser(std::optional<Pt> value)
{
    m_laser = value;
    emit laserChanged();
}

void OverlayState::setSpot(std::optional<Pt> value)
{
    m_spot = value;
    emit spotChanged();
}

void OverlayState::setFrozen(std::optional<Pt> value)
{
    m_frozen = value;
    emit frozenChanged();
}

void OverlayState::setBlank(bool value)
{
    m_blank = value;
    emit blankChanged();
}

void OverlayState::setNav(std::optional<Nav> value)
{
    m_nav = value;
    emit navChanged();
}

void OverlayState::setLabel(std::optional<QString> value)
{
    m_label = std::move(value);
    emit labelChanged();
}

void OverlayState::setStatus(const QString &value)
{
    m_status = value;
    emit statusChanged();
}

void OverlayState::setLaserColor(const QColor &value)
{
    m_laserColor = value;
    emit laserColorChanged();
}

void OverlayState::setHud(bool value)
{
    m_hud = value;
    emit hudChanged();
}

void OverlayState::setAnimating(bool value)
{
    m_animating = value;
    emit animatingChanged();
}

// Goes through the setters, so both signals are emitted even if neither point was present.
void OverlayState::clearPointer()
{
    setLaser(std::nullopt);
    setSpot(std::nullopt);
}

// Derived on each read from m_status, so there is no stored colour to keep in step with it.
QColor OverlayState::statusFill() const
{
    return OverlayLook::statusFill(m_status);
}

double OverlayState::statusOpacity() const
{
    return OverlayLook::statusOpacity(m_status);
}
