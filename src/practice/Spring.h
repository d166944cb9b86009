#pragma once

// A damped spring given the way designers give it: `response` is the period
// of the undamped oscillation in seconds, `dampingFraction` 1 is critical
// damping (no overshoot), below 1 it overshoots. Unit mass.
class Spring
{
public:
    Spring(double response, double dampingFraction);

    // Moves `dt` seconds on; a long step is cut into substeps of at most
    // 2 ms so that a stalled frame cannot make it unstable.
    void step(double dt);
    // Puts the spring at rest at `to`.
    void jump(double to);

    // Close enough to the target and slow enough to stop animating.
    bool settled() const;

    double value = 0;
    double velocity = 0;
    double target = 0;

private:
    double m_stiffness;
    double m_damping;
};
