#pragma once

#include "tracking/EngineRecords.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the Home page's live panel shows of the model's live readout while
// presenting. A QML singleton; every method is a pure function. Absent texts
// come from QML as undefined or null.
class LiveReadouts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The camera tile's caption: "Paused", the shape's display name or
    // "Tracked"; and whether a hand is found.
    Q_INVOKABLE static QString caption(bool paused, const QString &shape);
    Q_INVOKABLE static bool found(const QString &shape);

    // The status line: its text, and the colour of its dot.
    Q_INVOKABLE static QString status(bool paused, bool enabled);
    Q_INVOKABLE static QColor statusColor(bool paused);

    // The four readouts.
    // "Your hand": "Paused", the shape's display name or its raw code.
    Q_INVOKABLE static QString hand(bool paused, const QString &shape);
    // "Camera": "30 fps · 12 ms".
    Q_INVOKABLE static QString camera(int fps, int detectMs);
    // "Presenting to": the app and the route that are there, joined, or "The
    // app in front".
    Q_INVOKABLE static QString target(const QVariant &targetApp, const QVariant &via);
    // "Last gesture": "None yet", or the event's display name (else its type)
    // with the count: "Next · 5 total".
    Q_INVOKABLE static QString lastGesture(const QVariant &lastEvent, int events);

    // The light advice line: absent unless the light is "dark" or "bright";
    // empty when the table has no advice for it.
    static std::optional<QString> lightAdvice(const QString &light, const LightAdviceTable &table);
    // The same from the engine's table; undefined when no line shows.
    Q_INVOKABLE static QVariant lightAdvice(const QString &light);
};
