#include "core/store/RecentSession.h"

#include "core/store/StoredJson.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// 1 January 2001 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMs = 978307200000;
// About 3 million years either way: far beyond any real date, and well inside
// what a millisecond count can hold.
constexpr double maxReferenceSeconds = 1e14;

std::optional<QUuid> uuid(const QJsonValue &v)
{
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

} // namespace

double secondsSinceReferenceDate(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::abs(seconds) > maxReferenceSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(referenceDateMs + std::llround(seconds * 1000.0), Qt::UTC);
}

std::optional<RecentSession> RecentSession::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    RecentSession r;
    if (!StoredJson::required(o, "id", uuid, r.id) || !StoredJson::required(o, "app", StoredJson::text, r.app)
        || !StoredJson::optional(o, "bundleID", StoredJson::text, r.bundleID)
        || !StoredJson::required(o, "startedAt", date, r.startedAt)
        || !StoredJson::required(o, "duration", StoredJson::number, r.duration)
        || !StoredJson::required(o, "gestures", StoredJson::integer, r.gestures))
        return std::nullopt;
    return r;
}

std::optional<QJsonObject> RecentSession::toJson() const
{
    if (!startedAt.isValid() || !std::isfinite(duration))
        return std::nullopt;
    QJsonObject o{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("app"), app},
        {QStringLiteral("startedAt"), secondsSinceReferenceDate(startedAt)},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("gestures"), gestures},
    };
    if (bundleID)
        o.insert(QStringLiteral("bundleID"), *bundleID);
    return o;
}
