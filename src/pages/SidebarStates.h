#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the sidebar's start button and status footer show for the presenting
// and camera state. A QML singleton; every method is a pure function.
class SidebarStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Start presenting" or "Stop presenting".
    Q_INVOKABLE static QString startTitle(bool running);
    // "Ready", "Presenting", "Paused", or "Practising" in the Practice Zone,
    // where presenting cannot start.
    Q_INVOKABLE static QString state(bool running, bool paused, bool practicing);
    // Whether Start (or Stop) can do anything: not before consent, not while
    // practising.
    Q_INVOKABLE static bool startAvailable(bool hasConsent, bool running, bool practicing);
    // The line under the start button: the chord while it works, else why
    // Start cannot be pressed.
    Q_INVOKABLE static QString startHint(bool running, bool practicing, const QStringList &taken);
    // The footer tile: the accent yellow while paused, green while
    // presenting, the ink at 0.12 otherwise. The tokens come in as
    // arguments so that a binding follows the appearance.
    Q_INVOKABLE static QColor tile(bool running, bool paused, const QColor &ink, const QColor &signal);
    // The camera symbol on the tile: white while presenting, else ink2.
    Q_INVOKABLE static QColor symbol(bool running, const QColor &ink2);
    Q_INVOKABLE static QString cameraLine(bool cameraOn);
    // Whether the practice course was ever finished (a stored flag).
    Q_INVOKABLE static bool practiceDone();
    // A recent presentation's app, as its row names it: a name from outside,
    // isolated from the text around it.
    Q_INVOKABLE static QString app(const QString &name);
    // A recent presentation's date relative to now, with short units.
    Q_INVOKABLE static QString when(const QDateTime &date);
    // A recent presentation's count of gestures as a whole number with its
    // noun, singular for one: "1 gesture", "0 gestures", "12 gestures".
    Q_INVOKABLE static QString gestureCount(double count);
};
