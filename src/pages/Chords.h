#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The key chords the window and the tray panel name, in Qt's portable form,
// and how they read on this desktop. A QML singleton; pure functions.
class Chords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString toggle READ toggle CONSTANT)
    Q_PROPERTY(QString pause READ pause CONSTANT)
    Q_PROPERTY(QString sidebar READ sidebar CONSTANT)

public:
    using QObject::QObject;

    // Start or stop presenting, pause or resume: the global hot keys.
    static QString toggle() { return QStringLiteral("Alt+Shift+G"); }
    static QString pause() { return QStringLiteral("Alt+Shift+P"); }
    // Show or hide the sidebar.
    static QString sidebar() { return QStringLiteral("Meta+Ctrl+S"); }

    // The chord as the desktop writes it ("Alt+Shift+G").
    Q_INVOKABLE static QString text(const QString &portable);
    // One key cap per key of the chord ("Alt", "Shift", "G").
    Q_INVOKABLE static QStringList keys(const QString &portable);

    // `taken` lists the global hot keys another program holds (the model's
    // takenHotKeys); a taken chord is never promised.
    // The chord beside a button, or nothing when it is taken.
    Q_INVOKABLE static QString hint(const QString &portable, const QStringList &taken);
    // The key caps of a chord, or none when it is taken.
    Q_INVOKABLE static QStringList promisedKeys(const QString &portable, const QStringList &taken);
    // The chord beside a menu command, or that it is taken.
    Q_INVOKABLE static QString menuHint(const QString &portable, const QStringList &taken);
    // Which hot keys are taken and which button works instead in the state
    // shown (presenting or not, paused, practising); empty when none is.
    Q_INVOKABLE static QString takenNotice(const QStringList &taken, bool running, bool paused, bool practicing);
    // The Home page's promise of the two hot keys, or what is taken.
    Q_INVOKABLE static QString anytime(const QStringList &taken);
    // The ways to turn the camera off and to pause, as the Privacy page
    // tells them.
    Q_INVOKABLE static QString cameraOff(const QStringList &taken);
    // The first-run promise that presenting stops anytime.
    Q_INVOKABLE static QString stopAnytime(const QStringList &taken);
};
