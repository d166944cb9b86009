/*
 * Moves a value towards its target by integrating the spring force in small equal substeps. The
 * constructor turns response and damping fraction into the two coefficients that step uses. When a
 * step ends close and slow enough, the value is put exactly on the target.
 */
#include "practice/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double maxSubstep = 0.002;
constexpr double restDistance = 0.0005;
constexpr double restSpeed = 0.005;

} // namespace

Spring::Spring(double response, double dampingFraction)
{
    // The floor keeps a zero or negative response from dividing by zero.
    const double period = std::max(response, 0.001);
    const double omega = 2 * std::numbers::pi / period;
    m_stiffness = omega * omega;
    m_damping = 2 * std::max(dampingFraction, 0.0) * omega;
}

void Spring::step(double dt)
{
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    // A frame of more than a second is a stall: the motion is not worth
    // replaying, and the loop stays bounded.
    dt = std::min(dt, 1.0);
    // A frame of 1/60 s needs 8.33 substeps, rounded up to 9 of about 1.85 ms each.
    const int steps = std::max(1, int(std::ceil(dt / maxSubstep)));
    const double h = dt / steps;
    for (int i = 0; i < steps; ++i) {
        const double force = -m_stiffness * (value - target) - m_damping * velocity;
        // Velocity is updated first and the new velocity moves the value; this order
        // (semi-implicit Euler) keeps the oscillation from gaining energy as the plain explicit
        // order would.
        velocity += force * h;
        value += velocity * h;
    }
    if (settled())
        jump(target);
}

void Spring::jump(double to)
{
    target = to;
    value = to;
    velocity = 0;
}

bool Spring::settled() const
{
    // Both tests are needed: an overshooting spring passes its target at full speed.
    return std::abs(value - target) < restDistance && std::abs(velocity) < restSpeed;
}
