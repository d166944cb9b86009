#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// The record of the user's agreement to camera use.
struct Consent
{
    Q_GADGET
    Q_PROPERTY(qint64 version MEMBER version)
    Q_PROPERTY(QString at MEMBER at)

public:
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    QString at; // the moment of agreement, e.g. "2026-03-05T14:07:09Z"

    bool operator==(const Consent &) const = default;

    // Version 1, stamped with the current time.
    static Consent now();
    static Consent madeAt(const QDateTime &moment);

    // Version 1 and a time that parses back.
    bool isValid() const;

    // Both members must be present with the right kinds; validity is not
    // checked here.
    static std::optional<Consent> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
};

// The internet date-time form: date with hyphens, "T", time to the whole
// second with colons, UTC written "Z".
QString formatConsentTime(const QDateTime &moment);
// Reads that form strictly: no fractional seconds, no missing parts, a real
// calendar date; the zone is "Z" or an offset "+hh:mm"/"-hh:mm"; the moment
// in UTC within the years 1 to 9999, so that it can be written back.
std::optional<QDateTime> parseConsentTime(const QString &text);
