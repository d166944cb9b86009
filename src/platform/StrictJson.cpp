#include "platform/StrictJson.h"

namespace StrictJson {

std::optional<qint64> integer(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // toInteger() gives its default for a fraction or a value out of range, so
    // two different defaults tell a real integer from a refusal.
    const qint64 a = v.toInteger(0);
    if (a != v.toInteger(1))
        return std::nullopt;
    return a;
}

std::optional<double> number(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<bool> boolean(const QJsonValue &v)
{
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QString> text(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool isAbsent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

} // namespace StrictJson
