/*
 * Converts a finished presentation to and from JSON and holds both directions to the same limits.
 * The small readers in the unnamed namespace each turn one JSON value into a checked value or
 * nothing; fromJson() hands them to StoredJson and gives up at the first failure. toJson() tests
 * the start date by sending it through the same two conversions that reading and writing use.
 */
#include "core/store/RecentSession.h"

#include "core/store/StoredJson.h"
#include "core/store/StoredText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// 1 January 2001 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMs = 978307200000;
// A start between 1970 and the end of 9999: any real date, and one every
// reader of dates (QML's included) can hold.
constexpr double minReferenceSeconds = -978307200;
// The last millisecond of the year 9999: 253402300799.999 seconds since the Unix epoch, less the
// 978307200 between the two epochs.
constexpr double maxReferenceSeconds = 252423993599.999;
// A presentation of up to about 30 years.
constexpr double maxDuration = 1e9;

std::optional<QUuid> uuid(const QJsonValue &v)
{
    // QUuid::fromString also takes text in braces and answers unreadable text with a null UUID
    // instead of an error, so the form is checked first.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const std::optional<QString> text = StoredJson::text(v);
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(*text);
}

std::optional<QDateTime> date(const QJsonValue &v)
{
    const std::optional<double> seconds = StoredJson::number(v);
    return seconds ? dateFromReferenceSeconds(*seconds) : std::nullopt;
}

std::optional<double> durationSeconds(const QJsonValue &v)
{
    const std::optional<double> seconds = StoredJson::number(v);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!seconds || !(*seconds >= 0 && *seconds <= maxDuration))
        return std::nullopt;
    return seconds;
}

std::optional<qint64> gestureCount(const QJsonValue &v)
{
    const std::optional<qint64> n = StoredJson::integer(v);
    return n && *n >= 0 && *n <= RecentSession::maxGestures ? n : std::nullopt;
}

// Only a value of the wrong kind is refused; a text longer than max is shortened and kept.
std::optional<QString> text(const QJsonValue &v, qsizetype max)
{
    const std::optional<QString> t = StoredJson::text(v);
    return t ? std::optional(cutStoredText(*t, max)) : std::nullopt;
}

// This and identifier() fix the length, giving the one-argument form in which readers are passed
// to StoredJson.
std::optional<QString> appName(const QJsonValue &v)
{
    return text(v, RecentSession::maxAppLength);
}

std::optional<QString> identifier(const QJsonValue &v)
{
    return text(v, RecentSession::maxIdentifierLength);
}

} // namespace

double secondsSinceReferenceDate(const QDateTime &date)
{
    // The subtraction is done in whole milliseconds and is exact; only the division brings in a
    // fraction. Half past one second into 2001 is 1500 ms, giving 1.5.
    return double(date.toMSecsSinceEpoch() - referenceDateMs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    // Refuses NaN as well, and keeps the product below small enough for llround.
    if (!(seconds >= minReferenceSeconds && seconds <= maxReferenceSeconds))
        return std::nullopt;
    // Rounding matters because a decimal fraction is seldom exact in a double: a product just
    // under a whole millisecond would lose one if it were cut off.
    return QDateTime::fromMSecsSinceEpoch(referenceDateMs + std::llround(seconds * 1000.0), Qt::UTC);
}

std::optional<RecentSession> RecentSession::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    RecentSession r;
    // The stored id replaces the fresh UUID that r was created with. A failure part way leaves r
    // half filled, which is harmless because r is then dropped.
    if (!StoredJson::required(o, "id", uuid, r.id) || !StoredJson::required(o, "app", appName, r.app)
        || !StoredJson::optional(o, "bundleID", identifier, r.bundleID)
        || !StoredJson::required(o, "startedAt", date, r.startedAt)
        || !StoredJson::required(o, "duration", durationSeconds, r.duration)
        || !StoredJson::required(o, "gestures", gestureCount, r.gestures))
        return std::nullopt;
    return r;
}

std::optional<QJsonObject> RecentSession::toJson() const
{
    // What the reader would refuse is not written; a clock set back can make
    // a duration negative, which counts as none.
    if (!startedAt.isValid() || !dateFromReferenceSeconds(secondsSinceReferenceDate(startedAt)) || !std::isfinite(duration)
        || gestures < 0 || gestures > maxGestures)
        return std::nullopt;
    // The duration is finite by now, so the clamp has a number to work on: -3 is written as 0 and
    // 2e9 as 1e9.
    QJsonObject o{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("app"), cutStoredText(app, maxAppLength)},
        {QStringLiteral("startedAt"), secondsSinceReferenceDate(startedAt)},
        {QStringLiteral("duration"), std::clamp(duration, 0.0, maxDuration)},
        {QStringLiteral("gestures"), gestures},
    };
    if (bundleID)
        o.insert(QStringLiteral("bundleID"), cutStoredText(*bundleID, maxIdentifierLength));
    return o;
}
