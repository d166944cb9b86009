#include "core/overlay/PointerPhysics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double firstStep = 0.016;
constexpr double minStep = 0.001;
constexpr double maxStep = 0.1;
constexpr double stiffness = 1156;  // 34², per second squared
constexpr double damping = 42.16;   // 0.62 of critical damping for that stiffness
constexpr double maxSubstep = 0.004;
constexpr double spotLag = 0.012;   // time constant of the spotlight, seconds

} // namespace

double PointerPhysics::timeStep(double t, double lastT)
{
    if (lastT == 0)
        return firstStep;
    return std::clamp(t - lastT, minStep, maxStep);
}

int PointerPhysics::substeps(double dt)
{
    // The small allowance keeps 0.016 s at four substeps despite rounding.
    return std::max(1, int(std::ceil(dt / maxSubstep - 1e-9)));
}

void PointerPhysics::step(double t, std::optional<QPointF> laser, std::optional<QPointF> spot, bool reduceMotion)
{
    const double dt = timeStep(t, lastT);
    lastT = t;

    if (!spot) {
        spotPos.reset();
    } else if (!spotPos || reduceMotion) {
        spotPos = spot;
    } else {
        const double alpha = 1 - std::exp(-dt / spotLag);
        spotPos = *spotPos + (*spot - *spotPos) * alpha;
    }

    if (!laser) {
        laserPos.reset();
        laserVel = {};
    } else {
        if (!laserPos || reduceMotion) {
            laserPos = laser;
            laserVel = {};
        } else {
            const int n = substeps(dt);
            const double h = dt / n;
            QPointF pos = *laserPos;
            QPointF vel = laserVel;
            for (int i = 0; i < n; ++i) {
                const QPointF accel = (*laser - pos) * stiffness - vel * damping;
                vel += accel * h;
                pos += vel * h;
            }
            laserPos = pos;
            laserVel = vel;
        }
        trail.push_back({*laserPos, t});
    }

    // The allowance makes a sample taken exactly trailMs ago count as old
    // despite rounding in the clock's seconds.
    std::erase_if(trail, [t](const Sample &s) { return t - s.t >= trailMs - 1e-9; });
}

void PointerPhysics::reset()
{
    *this = PointerPhysics();
}
