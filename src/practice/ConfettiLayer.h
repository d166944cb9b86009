#pragma once

#include "platform/Timers.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;

// A burst of 140 paper bits from the middle of the deck each time `trigger`
// changes (not on first appearance), falling and fading out over 1.8 s.
// Takes no clicks. Every burst clears itself 1.9 s after it began, unless a
// later burst has begun since: a burst is never cut short by an earlier one.
class ConfettiLayer : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // A burst is on: the frame animation runs.
    Q_PROPERTY(bool bursting READ bursting NOTIFY burstingChanged)

public:
    struct Bit
    {
        double vx = 0; // points per 1/60 s frame
        double vy = 0;
        double r = 0;  // radians
        double vr = 0; // radians per frame
        double w = 0;
        double h = 0;
        QColor c;
    };

    struct Placement
    {
        double x = 0;
        double y = 0;
        double angle = 0;
        double alpha = 0;
    };

    // A uniform draw on the closed range [low, high].
    using Uniform = std::function<double(double low, double high)>;

    static constexpr int bitCount = 140;
    static constexpr double drawnFor = 1.8;
    static constexpr double clearedAfter = 1.9;

    explicit ConfettiLayer(QQuickItem *parent = nullptr);

    int trigger() const { return m_trigger; }
    void setTrigger(int trigger);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);
    bool bursting() const { return m_start.has_value(); }
    const std::vector<Bit> &bits() const { return m_bits; }
    std::optional<double> start() const { return m_start; }

    void setClock(const Clock *clock);
    void setUniform(Uniform uniform);
    void setTimers(Timers *timers);

    // Redraws for the clock's time.
    Q_INVOKABLE void advance();

    void paint(QPainter *painter) override;

    static std::vector<Bit> makeBits(const Uniform &uniform);
    // Where a bit is `t` seconds into a burst over a W × H canvas.
    static Placement place(const Bit &bit, double t, QSizeF size);
    static void draw(QPainter &painter, QSizeF size, const std::vector<Bit> &bits, double t);

signals:
    void triggerChanged();
    void reduceMotionChanged();
    void burstingChanged();

private:
    void burst();
    void setStart(std::optional<double> start);
    double nowSeconds() const;

    int m_trigger = 0;
    bool m_seen = false;
    bool m_reduceMotion = false;
    std::vector<Bit> m_bits;
    std::optional<double> m_start;
    double m_now = 0;
    int m_generation = 0;
    const Clock *m_clock;
    Uniform m_uniform;
    Timers *m_timers;
    std::unique_ptr<Timer> m_end;
};
