/*
 * Holds the overlay's current contents as observable fields, written from C++ and read by a QML
 * view. Optional fields are absent when there is nothing to show, and the view gets each as a flag
 * plus a plain value. The pointer points are not QML properties, so only C++ code can read them,
 * prompted by their signals. The properties have no WRITE, so QML cannot assign them.
 */
#pragma once

#include "core/overlay/PointerPhysics.h"
#include "core/slides/NavCommand.h"
#include "tracking/EngineRecords.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the screen overlay shows. Every write of a field signals its change,
// even of an equal value; the callers that must not redraw compare first.
// Points are fractions of the overlay's width and height, origin top-left.
class OverlayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its OverlayController")

    Q_PROPERTY(bool blank READ blank NOTIFY blankChanged)
    Q_PROPERTY(bool hasLabel READ hasLabel NOTIFY labelChanged)
    Q_PROPERTY(QString label READ labelText NOTIFY labelChanged)
    Q_PROPERTY(bool hasNav READ hasNav NOTIFY navChanged)
    Q_PROPERTY(bool navPrevious READ navPrevious NOTIFY navChanged)
    Q_PROPERTY(int navId READ navId NOTIFY navChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QColor statusFill READ statusFill NOTIFY statusChanged)
    Q_PROPERTY(double statusOpacity READ statusOpacity NOTIFY statusChanged)
    Q_PROPERTY(QColor laserColor READ laserColor NOTIFY laserColorChanged)
    Q_PROPERTY(bool hud READ hud NOTIFY hudChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    // One showing of the navigation chip. The id is part of the comparison, so two showings in the
    // same direction are not equal.
    struct Nav
    {
        NavCommand dir = NavCommand::next;
        int id = 0;
        bool operator==(const Nav &) const = default;
    };

    explicit OverlayState(QObject *parent = nullptr);

    std::optional<Pt> laser() const { return m_laser; }
    void setLaser(std::optional<Pt> value);
    std::optional<Pt> spot() const { return m_spot; }
    void setSpot(std::optional<Pt> value);
    std::optional<Pt> frozen() const { return m_frozen; }
    void setFrozen(std::optional<Pt> value);
    bool blank() const { return m_blank; }
    void setBlank(bool value);
    std::optional<Nav> nav() const { return m_nav; }
    void setNav(std::optional<Nav> value);
    std::optional<QString> label() const { return m_label; }
    void setLabel(std::optional<QString> value);
    QString status() const { return m_status; }
    void setStatus(const QString &value);
    QColor laserColor() const { return m_laserColor; }
    void setLaserColor(const QColor &value);
    bool hud() const { return m_hud; }
    void setHud(bool value);
    bool animating() const { return m_animating; }
    void setAnimating(bool value);

    // Makes laser and spot absent; a locked spotlight stays.
    void clearPointer();

    // For the view.
    bool hasLabel() const { return m_label.has_value(); }
    // Empty both for no label and for an empty one; hasLabel tells them apart.
    QString labelText() const { return m_label.value_or(QString()); }
    bool hasNav() const { return m_nav.has_value(); }
    // False for next and also when no chip is shown, so it has a meaning only while hasNav is
    // true.
    bool navPrevious() const { return m_nav && m_nav->dir == NavCommand::prev; }
    // 0 stands for no chip. Ids taken from navCounter after its increment start at 1, so they do
    // not collide with it.
    int navId() const { return m_nav ? m_nav->id : 0; }
    QColor statusFill() const;
    double statusOpacity() const;

    // Plain fields: changing them redraws nothing.
    PointerPhysics physics;
    // Last id given to a chip. It must keep rising while the state lives: starting over could give
    // a new chip the id of an earlier one.
    int navCounter = 0;

signals:
    void laserChanged();
    void spotChanged();
    void frozenChanged();
    void blankChanged();
    void navChanged();
    void labelChanged();
    // Announces status, statusFill and statusOpacity together, as the latter two are computed from
    // the status word.
    void statusChanged();
    void laserColorChanged();
    void hudChanged();
    void animatingChanged();

private:
    std::optional<Pt> m_laser;
    std::optional<Pt> m_spot;
    // Separate from m_spot, so the moving spotlight can be cleared while a locked one stays.
    std::optional<Pt> m_frozen;
    bool m_blank = false;
    std::optional<Nav> m_nav;
    std::optional<QString> m_label;
    QString m_status;
    QColor m_laserColor;
    // Switches the label and the navigation chip: OverlayController ignores requests for either
    // while it is false. Clearing it does not remove one already shown.
    bool m_hud = true;
    bool m_animating = false;
};
