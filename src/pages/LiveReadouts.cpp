/*
 * Words the live state of tracking for display: raw shape names, event types and numbers go in,
 * short texts and a colour come out. Nothing is stored, so a readout is as fresh as its arguments.
 * Where a state has a paused form, it is tested first and hides the rest.
 */
#include "pages/LiveReadouts.h"

#include "design/Components/GestureList.h"
#include "pages/IfEmpty.h"
#include "pages/OptionalText.h"
#include "platform/IsolatedName.h"
#include "tracking/EngineData.h"

#include <QStringList>

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

} // namespace

QString LiveReadouts::caption(bool paused, const QString &shape)
{
    if (paused)
        return QStringLiteral("Paused");
    // A shape without a label reads "Tracked" here, whereas hand() shows its raw name.
    return GestureList::shapeLabel(shape).value_or(QStringLiteral("Tracked"));
}

bool LiveReadouts::found(const QString &shape)
{
    // Only the exact text "none" means no hand; an empty shape counts as found.
    return shape != QLatin1String("none");
}

QString LiveReadouts::status(bool paused, bool enabled)
{
    if (paused)
        return QStringLiteral("Gestures paused");
    if (enabled)
        return QStringLiteral("Korvani is on");
    return QStringLiteral("Gestures off: three fingers to turn on");
}

QColor LiveReadouts::statusColor(bool paused)
{
    // The accent yellow while paused, else a steady green.
    return paused ? QColor(0xF2B705) : QColor(0x2F9E5B);
}

QString LiveReadouts::hand(bool paused, const QString &shape)
{
    if (paused)
        return QStringLiteral("Paused");
    return GestureList::shapeLabel(shape).value_or(shape);
}

QString LiveReadouts::camera(int fps, int detectMs)
{
    return QStringLiteral("%1 fps").arg(fps) + separator + QStringLiteral("%1 ms").arg(detectMs);
}

QString LiveReadouts::target(const QVariant &targetApp, const QVariant &via)
{
    // Collecting just the parts that exist keeps the separator from standing at either end: with
    // no app, `via` appears alone.
    QStringList present;
    if (const std::optional<QString> app = optionalText(targetApp))
        present << isolatedName(*app);
    if (const std::optional<QString> value = optionalText(via))
        present << *value;
    // With neither part the join is empty, which selects the fallback.
    return ifEmpty(present.join(separator), QStringLiteral("The app in front"));
}

QString LiveReadouts::lastGesture(const QVariant &lastEvent, int events)
{
    const std::optional<QString> type = optionalText(lastEvent);
    // Without an event type the count is not shown, whatever its value.
    if (!type)
        return QStringLiteral("None yet");
    // An event type without a label is shown as it came.
    return GestureList::eventLabel(*type).value_or(*type) + separator + QStringLiteral("%1 total").arg(events);
}

std::optional<QString> LiveReadouts::lightAdvice(const QString &light, const LightAdviceTable &table)
{
    // Three results are kept apart: absent when the light calls for no advice, an empty text when
    // it does but the table has no entry, and otherwise the entry's text.
    if (light != QLatin1String("dark") && light != QLatin1String("bright"))
        return std::nullopt;
    const auto entry = table.find(light);
    return entry == table.end() ? QString() : entry->second;
}

QVariant LiveReadouts::lightAdvice(const QString &light)
{
    const std::optional<QString> advice = lightAdvice(light, EngineData::lightAdvice());
    // Absent advice becomes an invalid QVariant, which QML sees as undefined, so a page can still
    // tell it from an empty text.
    return advice ? QVariant(*advice) : QVariant();
}
