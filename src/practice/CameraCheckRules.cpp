/*
 * Turns the camera check's raw values into display text, good-or-not flags and column widths.
 * Results depend on the arguments alone, apart from advice(), which copies the engine's table into
 * a map that QML can hold and hand back to lightNotice().
 */
#include "practice/CameraCheckRules.h"

#include "tracking/EngineData.h"

#include <QJSValue>

#include <algorithm>

QVariantMap CameraCheckRules::advice() const
{
    QVariantMap map;
    for (const auto &[light, text] : EngineData::lightAdvice())
        map.insert(light, text);
    return map;
}

QString CameraCheckRules::lightLabel(const QString &light) const
{
    if (light == QLatin1String("ok"))
        return QStringLiteral("Good");
    if (light == QLatin1String("dark"))
        return QStringLiteral("Too dark");
    if (light == QLatin1String("bright"))
        return QStringLiteral("Too bright");
    if (light == QLatin1String("flat"))
        return QStringLiteral("Unclear");
    return QStringLiteral("Checking…");
}

QString CameraCheckRules::tileCaption(bool hasHand) const
{
    return hasHand ? QStringLiteral("Hand tracked") : QStringLiteral("Looking for your hand…");
}

QString CameraCheckRules::cameraValue(int fps, int detectMs) const
{
    // Below 1 fps the detection time is left out as well, so no stale-looking pair is shown.
    if (fps < 1)
        return QStringLiteral("–");
    return QStringLiteral("%1 fps · %2 ms").arg(fps).arg(detectMs);
}

QVariantList CameraCheckRules::readouts(bool hasHand, const QString &light, const QString &distance, int fps,
                                        int detectMs) const
{
    const auto row = [](const char *label, const QString &value, bool good) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("good"), good}};
    };
    // Light is judged by its class and Distance by its displayed text, so rewording "Good" for the
    // distance would turn its flag off. The camera counts as good from 15 fps.
    return {
        row("Hand", hasHand ? QStringLiteral("Tracked") : QStringLiteral("Not found"), hasHand),
        row("Light", lightLabel(light), light == QLatin1String("ok")),
        row("Distance", distance, distance == QLatin1String("Good")),
        row("Camera", cameraValue(fps, detectMs), fps >= 15),
    };
}

QVariantMap CameraCheckRules::columns(double width) const
{
    constexpr double readouts = 300;
    constexpr double spacing = 28;
    constexpr double largestTile = 640;
    // Room for the hand and for "Looking for your hand…" in the caption.
    constexpr double smallestTile = 240;
    // The tile's hard shadow, right of it.
    constexpr double shadow = 8;

    const double room = std::max(0.0, width);
    // At 900 wide the tile gets 900 - 28 - 300 = 572 and the pair fills the width; from 968 on the
    // tile stays at 640. Below 568 it would drop under 240, so the layout stacks: at 500 the tile
    // is 492, leaving 8 for its shadow, above readouts of 300.
    const double besideTile = std::min(largestTile, room - spacing - readouts);
    const bool stacked = besideTile < smallestTile;
    const double tile = stacked ? std::min(largestTile, std::max(0.0, room - shadow)) : besideTile;
    const double column = stacked ? std::min(readouts, room) : readouts;
    return {{QStringLiteral("stacked"), stacked},
            {QStringLiteral("tileWidth"), tile},
            {QStringLiteral("readoutsWidth"), column},
            {QStringLiteral("width"), stacked ? std::max(tile, column) : tile + spacing + column}};
}

QString CameraCheckRules::lightNotice(const QString &light, const QVariant &advice) const
{
    if (light == QLatin1String("ok"))
        return {};
    QVariant table = advice;
    // A table passed through QML may come as a QJSValue. A light class it lacks gives an empty
    // string, hence no notice.
    if (table.userType() == qMetaTypeId<QJSValue>())
        table = table.value<QJSValue>().toVariant();
    return table.toMap().value(light).toString();
}
