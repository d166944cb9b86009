#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the course deck, its seven flag slides and the course strip show for
// each step. Stateless: QML reads it as the singleton CourseDeckRules.
class CourseDeckRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How many steps, and slides, the course has.
    Q_PROPERTY(int steps READ stepCount CONSTANT)

public:
    using QObject::QObject;

    static constexpr int steps = 7;
    int stepCount() const { return steps; }

    // The step's title and pictogram name; empty outside 1…7 and, for the
    // pictogram, on the finish.
    Q_INVOKABLE QString title(int n) const;
    Q_INVOKABLE QString glyph(int n) const;
    // White ink on a dark flag: the spotlight step and the finish.
    Q_INVOKABLE bool light(int n) const;
    Q_INVOKABLE QColor ink(int n) const;
    // The flag's colour where the step's words begin, laid under them so
    // that they read the same where they run onto another colour of the
    // flag or over the hand; the finish's words stand on white.
    Q_INVOKABLE QColor plate(int n) const;
    // The hint's widest line in deck units: on the half-and-half flag it
    // keeps to the half it starts on, on the fist step it leaves room on the
    // white field for the hold ring beside it.
    Q_INVOKABLE double hintWidth(int n) const;
    // Title size in deck units: the long "Off switch" is set smaller.
    Q_INVOKABLE double titleSize(int n) const;
    // Pictogram frame width in deck units: two poses joined by an arrow
    // take a wider frame.
    Q_INVOKABLE double glyphWidth(int n) const;
    // Pictogram frame height in pixels for a deck unit c: 4.5c, and for two
    // poses joined by an arrow never under 40, where the smaller first pose
    // stands about 24 high.
    Q_INVOKABLE double glyphHeight(int n, double c) const;
    // The top of the hidden message's letters on a slide w × h.
    Q_INVOKABLE double secretTop(double w, double h, double c) const;
    // Only the spotlight step lets the spotlight light up the hidden message.
    Q_INVOKABLE bool revealsSecret(int n) const;
    // The hand over the deck: { bone, joint, tip } colours, light on light
    // steps, and { width, tipRadius, jointRadius } for a deck `width` wide.
    Q_INVOKABLE QVariantMap handStyle(int n, double width) const;
    // Running text never drops below 13 points.
    Q_INVOKABLE double hintSize(double c) const;
    // The engine's hint for step n from a map keyed by step ("1"…"7" or
    // numbers); empty when there is none.
    Q_INVOKABLE QString hint(const QVariant &hints, int n) const;

    // Course strip: a flag ahead of the current step is dimmed unless the
    // gesture it teaches (the flag of step n − 1 in `done`) was already made.
    Q_INVOKABLE double flagOpacity(int n, int slide, const QVariant &done) const;
};
