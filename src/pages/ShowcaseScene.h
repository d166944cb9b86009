#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The onboarding's ten-second demo as a function of its phase, 0 to 1 once
// per loop, the same for every demo on screen. Every bound is strict. Pure
// functions; a QML singleton.
class ShowcaseScene : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The phase at a moment given in milliseconds since 1970: the seconds
    // since 1 January 2001, modulo 10, divided by 10.
    Q_INVOKABLE static double phaseAt(double msecsSinceEpoch);
    // The slide on show: 0 title, 1 bar chart, 2 list.
    Q_INVOKABLE static int slide(double phase);
    // The hand card's glyph name; empty for no card.
    Q_INVOKABLE static QString glyph(double phase);
    // Whether caption card `n` (1 to 3) is lit.
    Q_INVOKABLE static bool beatOn(int n, double phase);

    // The laser dot's centre as fractions of the stage, while it shows.
    static std::optional<QPointF> laser(double phase);
    // The spotlight's centre as fractions of the stage, while it shows.
    static std::optional<QPointF> spot(double phase);
};
