#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The titles of the "Presentation" menu's first two items, which follow the
// presenting state. A QML singleton; pure functions.
class MenuTitles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Start Korvani" or "Stop Korvani".
    Q_INVOKABLE static QString toggle(bool running);
    // "Pause Gestures" or "Resume Gestures".
    Q_INVOKABLE static QString pause(bool paused);
};
