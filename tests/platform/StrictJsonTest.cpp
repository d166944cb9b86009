/*
 * Checks the typed reading of JSON, first on single values, then on members of an object. The
 * table puts every value through all five checks, so a check that accepts a foreign kind fails as
 * surely as one that refuses its own. The member tests hand the same integer and text checks to
 * the required and optional readers, which report success and fill their last argument.
 */
#include "platform/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Each kind check gives a value only for exactly its JSON kind; an integer
// must be a whole number that fits 64 bits; null and a missing member are
// absent.
TEST(StrictJson, eachKindAcceptsOnlyItself)
{
    // 9223372036854775808 is 2^63, one past the largest qint64 but exact as a double; a bound
    // rounded to double would equal it and let it through.
    const QJsonObject parsed = QJsonDocument::fromJson(R"({"big": 1e300, "whole": 3.0, "huge": 9223372036854775808})")
                                   .object();
    const struct
    {
        const char *what;
        QJsonValue value;
        // The row with -9007199254740993, which is -(2^53 + 1), fails if the integer goes through
        // a double, which would round it to -9007199254740992.
        std::optional<qint64> integer;
        std::optional<double> number;
        std::optional<bool> boolean;
        // Here {} expects no text, while QString() expects a text that is empty.
        std::optional<QString> text;
        // Not implied by four empty columns: an array passes no kind check, yet is present.
        bool absent;
    } cases[] = {
        {"an integer", QJsonValue(3), 3, 3.0, {}, {}, false},
        {"a negative integer", QJsonValue(qint64(-9007199254740993)), qint64(-9007199254740993),
         -9007199254740993.0, {}, {}, false},
        {"a whole number written with a point", parsed.value("whole"), 3, 3.0, {}, {}, false},
        {"a fraction", QJsonValue(3.5), {}, 3.5, {}, {}, false},
        {"a number beyond 64 bits", parsed.value("big"), {}, 1e300, {}, {}, false},
        {"just past the largest 64-bit integer", parsed.value("huge"), {}, 9223372036854775808.0, {}, {}, false},
        {"a number as text", QJsonValue("3"), {}, {}, {}, QStringLiteral("3"), false},
        {"the empty text", QJsonValue(""), {}, {}, {}, QString(), false},
        {"true", QJsonValue(true), {}, {}, true, {}, false},
        {"false", QJsonValue(false), {}, {}, false, {}, false},
        {"null", QJsonValue(QJsonValue::Null), {}, {}, {}, {}, true},
        {"a missing member", QJsonObject().value("x"), {}, {}, {}, {}, true},
        {"an array", QJsonValue(QJsonArray{1}), {}, {}, {}, {}, false},
        {"an object", QJsonValue(QJsonObject{{"x", 1}}), {}, {}, {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StrictJson::integer(c.value), c.integer);
        EXPECT_EQ(StrictJson::number(c.value), c.number);
        EXPECT_EQ(StrictJson::boolean(c.value), c.boolean);
        EXPECT_EQ(StrictJson::text(c.value), c.text);
        EXPECT_EQ(StrictJson::isAbsent(c.value), c.absent);
    }
}

// A required member needs its kind; an optional one may also be missing or
// null, and a wrong kind fails it either way.
TEST(StrictJson, membersRequiredAndOptional)
{
    const QJsonObject o{{"n", 2}, {"s", "two"}, {"z", QJsonValue::Null}};
    qint64 n = 0;
    EXPECT_TRUE(StrictJson::required(o, "n", StrictJson::integer, n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(StrictJson::required(o, "s", StrictJson::integer, n));
    EXPECT_FALSE(StrictJson::required(o, "z", StrictJson::integer, n));
    EXPECT_FALSE(StrictJson::required(o, "missing", StrictJson::integer, n));

    // Starts filled, so a missing member must clear it, not just leave it alone.
    std::optional<QString> s = QStringLiteral("stale");
    EXPECT_TRUE(StrictJson::optional(o, "missing", StrictJson::text, s));
    EXPECT_EQ(s, std::nullopt);
    EXPECT_TRUE(StrictJson::optional(o, "z", StrictJson::text, s));
    EXPECT_EQ(s, std::nullopt);
    EXPECT_TRUE(StrictJson::optional(o, "s", StrictJson::text, s));
    EXPECT_EQ(s, QStringLiteral("two"));
    EXPECT_FALSE(StrictJson::optional(o, "n", StrictJson::text, s));
}
