#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the tray panel's badge and live readouts read, from the model's
// values. A QML singleton; every method is a pure function.
class PanelReadouts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The laser colours the swatches offer, in order.
    Q_PROPERTY(QStringList laserColors READ laserColors CONSTANT)

public:
    using QObject::QObject;

    static QStringList laserColors();

    // "OFF", "ON" or "PAUSED".
    Q_INVOKABLE static QString badge(bool running, bool paused);
    // "Your hand": "Paused", "Gestures off", the shape's display name or "–".
    Q_INVOKABLE static QString hand(bool paused, bool enabled, const QString &shape);
    // "Camera": the frame rate as "24 fps".
    Q_INVOKABLE static QString camera(int fps);
    // A camera frame rate worth a warning: at least 1 and below 15.
    Q_INVOKABLE static bool slowCamera(int fps);
    // "Presenting to": the target's name, or "The app in front" when absent
    // (undefined or null).
    Q_INVOKABLE static QString target(const QVariant &targetApp);
    // "Last gesture": "None yet", the event's display name or its raw type.
    Q_INVOKABLE static QString lastGesture(const QVariant &lastEvent);
};
