/*
 * Reads and writes the usage counters as a JSON object; reading gives a complete record or none,
 * and the caller chooses what stands in for none.
 */
#include "core/store/Stats.h"

#include "core/store/StoredJson.h"

std::optional<Stats> Stats::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    Stats s;
    // The sign is tested last because goodSessions is filled by the first call.
    if (!StoredJson::required(o, "goodSessions", StoredJson::integer, s.goodSessions)
        || !StoredJson::required(o, "reviewDone", StoredJson::boolean, s.reviewDone) || s.goodSessions < 0)
        return std::nullopt;
    return s;
}

QJsonObject Stats::toJson() const
{
    return QJsonObject{{QStringLiteral("goodSessions"), goodSessions}, {QStringLiteral("reviewDone"), reviewDone}};
}
