#pragma once

#include "core/overlay/PointerPhysics.h"
#include "practice/PracticeLive.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The practice laser with its fading trail and the spotlight with its ring,
// drawn over a deck; on the spotlight slide the spotlight also lights up the
// hidden message. Points are fractions of the deck (origin top-left), not
// mirrored. Steps a PointerPhysics once per drawn frame: its own, or one
// shared by the decks of a page. Takes no clicks.
class PointerLayer : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Each a QML point, or null/undefined for none.
    Q_PROPERTY(QVariant laser READ laser WRITE setLaser NOTIFY targetsChanged)
    Q_PROPERTY(QVariant spot READ spot WRITE setSpot NOTIFY targetsChanged)
    Q_PROPERTY(QVariant locked READ locked WRITE setLocked NOTIFY targetsChanged)
    // The deck unit while the hidden message may be revealed; 0 for never.
    Q_PROPERTY(double reveal READ reveal WRITE setReveal NOTIFY revealChanged)
    // The stored colour text of the laser ("#e5322d"); unreadable: laser red.
    Q_PROPERTY(QString laserColor READ laserColor WRITE setLaserColor NOTIFY laserColorChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // Something is shown or still fading: the frame animation runs.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // The page's PracticeLive, whose motion model the decks share; anything
    // else (unset, a stand-in): the layer moves its own.
    Q_PROPERTY(QObject *live READ live WRITE setLive NOTIFY liveChanged)

public:
    explicit PointerLayer(QQuickItem *parent = nullptr);

    QVariant laser() const { return toVariant(m_laser); }
    void setLaser(const QVariant &value);
    QVariant spot() const { return toVariant(m_spot); }
    void setSpot(const QVariant &value);
    QVariant locked() const { return toVariant(m_locked); }
    void setLocked(const QVariant &value);
    double reveal() const { return m_reveal; }
    void setReveal(double reveal);
    QString laserColor() const { return m_laserColor; }
    void setLaserColor(const QString &text);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);
    bool active() const { return m_active; }

    QObject *live() const { return m_live; }
    void setLive(QObject *live);
    PointerPhysics &physics();

    // Steps to the steady clock's time and redraws.
    Q_INVOKABLE void advance();
    // Steps to `now` (seconds) and redraws.
    void advanceTo(double now);

    void paint(QPainter *painter) override;

    // Radius of the spotlight on a deck `width` wide.
    static double spotRadius(double width);
    // What one frame shows, after the physics has been stepped. `reveal` is
    // the deck unit when the hidden message may show.
    static void draw(QPainter &painter, QSizeF size, const PointerPhysics &physics, double now,
                     const QColor &laserColor, bool spotLive, std::optional<double> reveal);
    static std::optional<QPointF> pointFrom(const QVariant &value);

signals:
    void targetsChanged();
    void revealChanged();
    void laserColorChanged();
    void reduceMotionChanged();
    void activeChanged();
    void liveChanged();

private:
    static QVariant toVariant(const std::optional<QPointF> &point);
    void setTarget(std::optional<QPointF> &field, const QVariant &value);
    void recheck();

    std::optional<QPointF> m_laser;
    std::optional<QPointF> m_spot;
    std::optional<QPointF> m_locked;
    double m_reveal = 0;
    QString m_laserColor = QStringLiteral("#e5322d");
    bool m_reduceMotion = false;
    bool m_active = false;
    double m_now = 0;
    PointerPhysics m_own;
    QPointer<PracticeLive> m_live;
};
