/*
 * Turns the model's values into the tray panel's short texts without keeping state; values that
 * may be absent pass through optionalText, and gesture names come from GestureList with a fallback
 * for those it does not know.
 */
#include "pages/PanelReadouts.h"

#include "core/store/KorvaniSettings.h"
#include "design/Components/GestureList.h"
#include "pages/OptionalText.h"
#include "platform/IsolatedName.h"

QStringList PanelReadouts::laserColors()
{
    return KorvaniSettings::laserColors();
}

QString PanelReadouts::badge(bool running, bool paused)
{
    // Not running outranks paused: badge(false, true) is "OFF".
    if (!running)
        return QStringLiteral("OFF");
    return paused ? QStringLiteral("PAUSED") : QStringLiteral("ON");
}

QString PanelReadouts::hand(bool paused, bool enabled, const QString &shape)
{
    // Tested before `enabled`, so a paused panel with gestures off reads "Paused".
    if (paused)
        return QStringLiteral("Paused");
    if (!enabled)
        return QStringLiteral("Gestures off");
    return GestureList::shapeLabel(shape).value_or(QStringLiteral("\u2013"));
}

QString PanelReadouts::camera(int fps)
{
    return QStringLiteral("%1 fps").arg(fps);
}

bool PanelReadouts::slowCamera(int fps)
{
    // 0 gives no warning, 1 to 14 do, and 15 no longer does.
    return fps >= 1 && fps < 15;
}

QString PanelReadouts::target(const QVariant &targetApp)
{
    if (const std::optional<QString> app = optionalText(targetApp))
        return isolatedName(*app);
    return QStringLiteral("The app in front");
}

QString PanelReadouts::lastGesture(const QVariant &lastEvent)
{
    const std::optional<QString> type = optionalText(lastEvent);
    if (!type)
        return QStringLiteral("None yet");
    return GestureList::eventLabel(*type).value_or(*type);
}
