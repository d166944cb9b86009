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
};
