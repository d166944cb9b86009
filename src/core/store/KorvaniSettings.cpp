/*
 * Converts the settings to and from a JSON object and names the first field in which two records
 * differ. fromJson() starts from a default record and overwrites one field at a time, while
 * toJson() writes the same member names. These names are spelled out by hand in both, and again in
 * firstDifference(), so a new field has to be added in all three.
 */
#include "core/store/KorvaniSettings.h"

#include "core/store/StoredJson.h"
#include "core/store/StoredText.h"

const QStringList &KorvaniSettings::laserColors()
{
    // fromJson() compares with these texts exactly, so a colour removed or respelled here sends
    // settings that use it back to the default.
    static const QStringList colors{QStringLiteral("#e5322d"), QStringLiteral("#2fbf5b"), QStringLiteral("#f2b705")};
    return colors;
}

const QStringList &KorvaniSettings::laserNames()
{
    static const QStringList names{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Yellow")};
    return names;
}

bool isDisplayChoice(const QString &display)
{
    // Case matters, and what follows "id:" is not checked.
    return display == QLatin1String("auto") || display == QLatin1String("main") || display.startsWith(QLatin1String("id:"));
}

KorvaniSettings KorvaniSettings::fromJson(const QJsonValue &value)
{
    KorvaniSettings s;
    if (!value.isObject())
        return s;
    const QJsonObject o = value.toObject();
    auto member = [&o](const char *key) { return o.value(QLatin1String(key)); };

    // The range is tested on the 64-bit value before the cast; otherwise 4294967299 could wrap to
    // 3 and pass as a valid setting.
    if (const auto v = StoredJson::integer(member("sensitivity")); v && *v >= 1 && *v <= 5)
        s.sensitivity = int(*v);
    if (const auto v = StoredJson::text(member("laserColor")); v && laserColors().contains(*v))
        s.laserColor = *v;
    // An unknown text falls back to s.nextKey, which still holds the default at this point.
    if (const auto v = StoredJson::text(member("nextKey")))
        s.nextKey = nextKeyFromRaw(*v).value_or(s.nextKey);
    if (const auto v = StoredJson::boolean(member("hud")))
        s.hud = *v;
    if (const auto v = StoredJson::boolean(member("swipes")))
        s.swipes = *v;
    if (const auto v = StoredJson::text(member("controlMode")))
        s.controlMode = controlModeFromRaw(*v).value_or(s.controlMode);
    if (const auto v = StoredJson::text(member("display")); v && isDisplayChoice(*v))
        s.display = cutStoredText(*v, maxTextLength);
    if (const auto v = StoredJson::text(member("cameraID")))
        s.cameraID = cutStoredText(*v, maxTextLength);
    if (const auto v = StoredJson::boolean(member("hideOnStart")))
        s.hideOnStart = *v;
    return s;
}

QJsonObject KorvaniSettings::toJson() const
{
    // Sensitivity and colour are written as they stand, since their limits are applied on reading:
    // a sensitivity of 9 written here would come back as 3.
    QJsonObject o{
        {QStringLiteral("sensitivity"), sensitivity},
        {QStringLiteral("laserColor"), laserColor},
        {QStringLiteral("nextKey"), rawValue(nextKey)},
        {QStringLiteral("hud"), hud},
        {QStringLiteral("swipes"), swipes},
        {QStringLiteral("controlMode"), rawValue(controlMode)},
        {QStringLiteral("display"), cutStoredText(display, maxTextLength)},
        {QStringLiteral("hideOnStart"), hideOnStart},
    };
    if (cameraID)
        o.insert(QStringLiteral("cameraID"), cutStoredText(*cameraID, maxTextLength));
    return o;
}

// Fields are compared in the order of their declaration, and later differences go unreported. Each
// field that operator== compares needs a test here, or two unequal records would give the empty
// text that means equal.
QString KorvaniSettings::firstDifference(const KorvaniSettings &a, const KorvaniSettings &b)
{
    if (a.sensitivity != b.sensitivity)
        return QStringLiteral("sensitivity");
    if (a.laserColor != b.laserColor)
        return QStringLiteral("laserColor");
    if (a.nextKey != b.nextKey)
        return QStringLiteral("nextKey");
    if (a.hud != b.hud)
        return QStringLiteral("hud");
    if (a.swipes != b.swipes)
        return QStringLiteral("swipes");
    if (a.controlMode != b.controlMode)
        return QStringLiteral("controlMode");
    if (a.display != b.display)
        return QStringLiteral("display");
    if (a.cameraID != b.cameraID)
        return QStringLiteral("cameraID");
    if (a.hideOnStart != b.hideOnStart)
        return QStringLiteral("hideOnStart");
    return {};
}
