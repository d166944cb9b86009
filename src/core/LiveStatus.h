#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// The live readout of the current presentation. For QML an absent text reads
// as undefined.
struct LiveStatus
{
    Q_GADGET
    Q_PROPERTY(QString shape MEMBER shape)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(int fps MEMBER fps)
    Q_PROPERTY(int detectMs MEMBER detectMs)
    Q_PROPERTY(QString light MEMBER light)
    Q_PROPERTY(QVariant lastEvent READ lastEventQml)
    Q_PROPERTY(int events MEMBER events)
    Q_PROPERTY(QVariant targetApp READ targetAppQml)
    Q_PROPERTY(QVariant via READ viaQml)

public:
    QString shape = QStringLiteral("none");   // hand shape of the presenting engine state
    bool enabled = true;                      // gesture control is on
    int fps = 0;
    int detectMs = 0;
    QString light = QStringLiteral("unknown"); // light class
    std::optional<QString> lastEvent;         // type of the last engine event
    int events = 0;                           // gestures: events not beginning "GESTURES_"
    std::optional<QString> targetApp;         // who receives the slide commands
    std::optional<QString> via;               // route of the last slide command

    bool operator==(const LiveStatus &) const = default;

    // The readout once `app` receives the slide commands (none: no
    // application that still runs would). A route belongs to the application
    // it was used with, so it goes when that one does.
    LiveStatus withTarget(const std::optional<QString> &app) const
    {
        LiveStatus live = *this;
        if (live.targetApp != app)
            live.via.reset();
        live.targetApp = app;
        return live;
    }

    QVariant lastEventQml() const { return lastEvent ? QVariant(*lastEvent) : QVariant(); }
    QVariant targetAppQml() const { return targetApp ? QVariant(*targetApp) : QVariant(); }
    QVariant viaQml() const { return via ? QVariant(*via) : QVariant(); }
};

Q_DECLARE_METATYPE(LiveStatus)
