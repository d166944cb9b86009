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
    // Stored texts are cut to these lengths (in UTF-16 units), so that eight
    // sessions always fit the record whatever another program calls itself.
    static constexpr qsizetype maxAppLength = 256;
    static constexpr qsizetype maxIdentifierLength = 256;
    // The largest count every reader, QML's numbers included, holds exactly.
    static constexpr qint64 maxGestures = (qint64(1) << 53) - 1;

    QUuid id = QUuid::createUuid();
    QString app;                     // display name of the presentation application
    std::optional<QString> bundleID; // that application's identifier
    QDateTime startedAt;
    double duration = 0;             // seconds
    qint64 gestures = 0;

    bool operator==(const RecentSession &) const = default;

    // Every member but bundleID must be present with the right kind and in
    // its range; id is the 36-character UUID text, startedAt seconds since
    // 1 January 2001 UTC of a date from 1970 to 9999, duration 0 to 1e9
    // seconds, gestures 0 to maxGestures. Long texts are cut as when written.
    static std::optional<RecentSession> fromJson(const QJsonValue &value);
    // Absent when a member cannot be written (a non-finite number, a date or
    // count out of range); app and bundleID are cut to their longest stored
    // lengths.
    std::optional<QJsonObject> toJson() const;

    // For QML: undefined when absent.
    QVariant bundleIdQml() const { return bundleID ? QVariant(*bundleID) : QVariant(); }
};

// Dates are kept as seconds since 1 January 2001 00:00:00 UTC, to the
// millisecond.
double secondsSinceReferenceDate(const QDateTime &date);
// Absent for a number outside the years 1970 to 9999.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);
