/*
 * Wraps a Spring in change signals so that bindings can follow it. A new target either jumps or
 * sets the spring moving; the driver then calls advance for as long as moving is true, and advance
 * clears it once the spring has settled.
 */
#include "practice/SpringValue.h"

SpringValue::SpringValue(QObject *parent) : QObject(parent) { }

void SpringValue::setTarget(double target)
{
    // Until a first target is taken, even one equal to the spring's initial 0 must pass, or the
    // next target would be jumped to instead of approached.
    if (m_started && target == m_spring.target)
        return;
    const double before = m_spring.value;
    if (!m_started || !m_animated) {
        m_spring.jump(target);
        m_started = true;
    } else {
        // Value and velocity carry over, so a target changed in mid-motion bends the path without
        // a restart.
        m_spring.target = target;
        setMoving(!m_spring.settled());
    }
    emit targetChanged();
    if (m_spring.value != before)
        emit valueChanged();
}

void SpringValue::setResponse(double response)
{
    if (response == m_response)
        return;
    m_response = response;
    reshape();
}

void SpringValue::setDampingFraction(double fraction)
{
    if (fraction == m_dampingFraction)
        return;
    m_dampingFraction = fraction;
    reshape();
}

void SpringValue::reshape()
{
    // A new shape keeps the motion where it is.
    Spring reshaped(m_response, m_dampingFraction);
    // A newly built Spring rests at 0, so its whole state is copied across before it replaces the
    // old one.
    reshaped.value = m_spring.value;
    reshaped.velocity = m_spring.velocity;
    reshaped.target = m_spring.target;
    m_spring = reshaped;
    emit shapeChanged();
}

void SpringValue::setAnimated(bool animated)
{
    if (animated == m_animated)
        return;
    m_animated = animated;
    emit shapeChanged();
}

void SpringValue::advance(double seconds)
{
    if (!m_moving)
        return;
    const double before = m_spring.value;
    m_spring.step(seconds);
    if (m_spring.value != before)
        emit valueChanged();
    // Comes after valueChanged, so the final value is announced before moving turns false.
    setMoving(!m_spring.settled());
}

void SpringValue::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}
