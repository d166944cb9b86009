/*
 * Stamps a consent with a UTC time text and moves it to and from JSON. fromJson() accepts any text
 * as the time, and only isValid() parses it, so a record read back has to pass isValid() before it
 * counts as agreement.
 */
#include "core/store/Consent.h"

#include "core/store/StoredJson.h"

#include <QRegularExpression>

Consent Consent::now()
{
    return madeAt(QDateTime::currentDateTimeUtc());
}

Consent Consent::madeAt(const QDateTime &moment)
{
    return Consent{currentVersion, formatConsentTime(moment)};
}

bool Consent::isValid() const
{
    return version == currentVersion && parseConsentTime(at).has_value();
}

std::optional<Consent> Consent::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    Consent c;
    if (!StoredJson::required(o, "version", StoredJson::integer, c.version)
        || !StoredJson::required(o, "at", StoredJson::text, c.at))
        return std::nullopt;
    return c;
}

QJsonObject Consent::toJson() const
{
    return QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("at"), at}};
}

QString formatConsentTime(const QDateTime &moment)
{
    // The conversion to UTC must come first, because "Z" is a fixed letter here: 16:07:09 at
    // +02:00 is written as 14:07:09Z. Milliseconds are dropped.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

std::optional<QDateTime> parseConsentTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    auto part = [&m](int i) { return m.captured(i).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    // The pattern checks only the digits; this refuses 30 February, hour 24 and second 60.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    // No "Z" was captured, so groups 8 to 10 hold the sign, hours and minutes: "-01:30" gives
    // -5400 seconds.
    if (m.captured(7).isEmpty()) {
        if (part(9) > 23 || part(10) > 59)
            return std::nullopt;
        offsetSeconds = (part(9) * 3600 + part(10) * 60) * (m.captured(8) == QLatin1String("-") ? -1 : 1);
    }
    // For example, 9999-12-31T23:30:00-01:00 becomes half past midnight in the year 10000 and is
    // refused below.
    const QDateTime moment = QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toUTC();
    // An offset can carry the moment out of the four-digit years, where it
    // could no longer be written in this form.
    if (moment.date().year() < 1 || moment.date().year() > 9999)
        return std::nullopt;
    return moment;
}
