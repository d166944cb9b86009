#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

// The strict JSON reader of the engine's records and the stored records.
// Each kind check gives the value only when the JSON value has exactly that
// kind (a QJsonValue number is a double, so integers are checked here); null
// and a missing member count as absent.
namespace StrictJson {

std::optional<qint64> integer(const QJsonValue &v);
std::optional<double> number(const QJsonValue &v);
std::optional<bool> boolean(const QJsonValue &v);
std::optional<QString> text(const QJsonValue &v);

// True when the member is missing or null.
bool isAbsent(const QJsonValue &v);

// A member that must be present with the kind `read` accepts.
template<typename T, typename Read>
bool required(const QJsonObject &o, const char *key, Read read, T &out)
{
    const std::optional<T> value = read(o.value(QLatin1String(key)));
    if (!value)
        return false;
    out = *value;
    return true;
}

// A member that may be missing or null but otherwise needs the right kind.
template<typename T, typename Read>
bool optional(const QJsonObject &o, const char *key, Read read, std::optional<T> &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    out.reset();
    if (isAbsent(v))
        return true;
    out = read(v);
    return out.has_value();
}

// The case of an enumeration whose raw value (rawValue(case)) is exactly `raw`.
template<typename E, std::size_t N>
std::optional<E> caseFromRaw(const std::array<E, N> &cases, const QString &raw)
{
    for (E c : cases)
        if (rawValue(c) == raw)
            return c;
    return std::nullopt;
}

} // namespace StrictJson
