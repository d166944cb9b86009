/*
 * Builds the lists behind the Settings controls, each handed to QML as {title, value} objects, and
 * picks the look of a permission row. The typed overloads hold the logic; their QVariant twins
 * convert the arguments, call them and convert the result.
 */
#include "pages/SettingsChoices.h"

#include "core/store/ControlMode.h"
#include "core/store/KorvaniSettings.h"
#include "core/store/NextKey.h"
#include "pages/ComposerChoices.h"

#include <algorithm>
#include <cmath>

QVariantList SettingsChoices::laserSwatches()
{
    std::vector<MenuChoice> swatches;
    const QStringList &colors = KorvaniSettings::laserColors();
    const QStringList &names = KorvaniSettings::laserNames();
    // Stops at the shorter list, so a colour without a name is left out and neither list is read
    // past its end.
    for (qsizetype i = 0; i < colors.size() && i < names.size(); ++i)
        swatches.push_back({names[i], colors[i]});
    return MenuChoice::toQml(swatches);
}

QVariantList SettingsChoices::nextKeys()
{
    std::vector<MenuChoice> keys;
    for (const NextKey key : allNextKeys)
        keys.push_back({label(key), rawValue(key)});
    return MenuChoice::toQml(keys);
}

QVariantList SettingsChoices::controlModes()
{
    return MenuChoice::toQml(ComposerChoices::modeItems());
}

QString SettingsChoices::controlModeHelp(const QString &controlMode)
{
    // A mode text that is not recognised gets the help of the smart mode.
    return help(controlModeFromRaw(controlMode).value_or(ControlMode::smart));
}

int SettingsChoices::level(double position)
{
    // NaN would pass through the clamp unchanged and has no int value, so it gets the middle
    // level, as infinities do.
    if (!std::isfinite(position))
        return 3;
    // 2.5 gives 3; 0.4 rounds to 0 and is raised to 1; 7 is lowered to 5.
    return int(std::clamp(std::round(position), 1.0, 5.0));
}

std::vector<MenuChoice> SettingsChoices::displayChoices(const std::vector<ScreenEntry> &screens)
{
    // With the same screens, each result of ScreenEntry::settingInEffect has a row here: "auto",
    // "main" or a listed screen's setting.
    std::vector<MenuChoice> choices{
        {QStringLiteral("Automatic: the display showing the slideshow"), QStringLiteral("auto")},
        {QStringLiteral("Main display"), QStringLiteral("main")}};
    for (const ScreenEntry &screen : screens)
        choices.push_back({screen.name, screen.setting()});
    return choices;
}

QVariantList SettingsChoices::displayChoices(const QVariantList &screens)
{
    return MenuChoice::toQml(displayChoices(ScreenEntry::fromQml(screens)));
}

QVariantList SettingsChoices::cameraChoices(const QVariantList &cameras)
{
    return MenuChoice::toQml(ComposerChoices::cameraItems(ComposerChoices::camerasOf(cameras)));
}

int SettingsChoices::indexOf(const QVariantList &choices, const QString &value)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The first match wins; an entry without a value reads as empty text.
        if (choices[i].toMap().value(QStringLiteral("value")).toString() == value)
            return int(i);
    }
    return -1;
}

SettingsChoices::PermissionLook SettingsChoices::permissionLook(std::optional<bool> ok)
{
    if (!ok)
        return {QStringLiteral("circle.dashed"), QStringLiteral("ink2"), QStringLiteral("Open settings")};
    if (*ok)
        return {QStringLiteral("checkmark.circle.fill"), QStringLiteral("good"), std::nullopt};
    return {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("signalInk"), QStringLiteral("Allow")};
}

QVariantMap SettingsChoices::permissionLook(const QVariant &ok)
{
    // Undefined and null must stay apart from false: toBool() alone would turn them into false,
    // and the row would offer "Allow" where "Open settings" belongs.
    const std::optional<bool> status =
        ok.isValid() && !ok.isNull() ? std::optional<bool>(ok.toBool()) : std::nullopt;
    const PermissionLook look = permissionLook(status);
    return {{QStringLiteral("symbol"), look.symbol},
            {QStringLiteral("tone"), look.tone},
            {QStringLiteral("button"), look.button.value_or(QString())}};
}
