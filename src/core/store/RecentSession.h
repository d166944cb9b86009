#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

// One finished presentation.
struct RecentSession
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString app MEMBER app)
    Q_PROPERTY(QVariant bundleID READ bundleIdQml)
    Q_PROPERTY(QDateTime startedAt MEMBER startedAt)
    Q_PROPERTY(double duration MEMBER duration)
    Q_PROPERTY(qint64 gestures MEMBER gestures)

public:
    QUuid id = QUuid::createUuid();
    QString app;                     // display name of the presentation application
    std::optional<QString> bundleID; // that application's identifier
    QDateTime startedAt;
    double duration = 0;             // seconds
    qint64 gestures = 0;

    bool operator==(const RecentSession &) const = default;

    // Every member but bundleID must be present with the right kind; id is the
    // 36-character UUID text, startedAt seconds since 1 January 2001 UTC.
    static std::optional<RecentSession> fromJson(const QJsonValue &value);
    // Absent when a member cannot be written (a non-finite number, an invalid
    // date).
    std::optional<QJsonObject> toJson() const;

    // For QML: undefined when absent.
    QVariant bundleIdQml() const { return bundleID ? QVariant(*bundleID) : QVariant(); }
};

// Dates are kept as seconds since 1 January 2001 00:00:00 UTC, to the
// millisecond.
double secondsSinceReferenceDate(const QDateTime &date);
// Absent for a number out of the range a date can hold.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);
