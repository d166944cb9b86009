#pragma once

#include "practice/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A number that follows its target on a Spring, for QML. The first target
// is taken at once; later ones are approached. A FrameAnimation drives it:
//   FrameAnimation { running: s.moving; onTriggered: s.advance(frameTime) }
class SpringValue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double response READ response WRITE setResponse NOTIFY shapeChanged)
    Q_PROPERTY(double dampingFraction READ dampingFraction WRITE setDampingFraction NOTIFY shapeChanged)
    // Off: every new target is taken at once (reduce motion).
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY shapeChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)

public:
    explicit SpringValue(QObject *parent = nullptr);

    double target() const { return m_spring.target; }
    void setTarget(double target);
    double response() const { return m_response; }
    void setResponse(double response);
    double dampingFraction() const { return m_dampingFraction; }
    void setDampingFraction(double fraction);
    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    double value() const { return m_spring.value; }
    bool moving() const { return m_moving; }

    // Moves the spring `seconds` on.
    Q_INVOKABLE void advance(double seconds);

signals:
    void targetChanged();
    void shapeChanged();
    void valueChanged();
    void movingChanged();

private:
    void setMoving(bool moving);
    void reshape();

    double m_response = 0.5;
    double m_dampingFraction = 1;
    bool m_animated = true;
    bool m_started = false;
    bool m_moving = false;
    Spring m_spring{0.5, 1};
};
