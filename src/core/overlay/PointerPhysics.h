#pragma once

#include <QPointF>

#include <optional>
#include <vector>

// The motion of the laser dot and the spotlight on one drawing surface.
// Positions are canvas points, origin top-left. Stepped once per drawn frame
// with that frame's time in seconds, then drawn in the same pass.
class PointerPhysics
{
public:
    struct Sample
    {
        QPointF p;
        double t = 0;
    };

    // Lifetime of a trail sample, in seconds.
    static constexpr double trailMs = 0.22;

    void step(double t, std::optional<QPointF> laser, std::optional<QPointF> spot, bool reduceMotion);
    void reset();

    // Something is left to draw.
    bool busy() const { return laserPos || !trail.empty() || spotPos; }

    // Substeps the spring takes for a time step (at least one, none longer
    // than 4 ms).
    static int substeps(double dt);
    // The time step a step at t takes after one at lastT (0: never stepped).
    static double timeStep(double t, double lastT);

    std::optional<QPointF> laserPos;
    QPointF laserVel;
    std::vector<Sample> trail; // oldest first
    std::optional<QPointF> spotPos;
    double lastT = 0;
};
