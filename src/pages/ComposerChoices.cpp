/*
 * Turns stored settings into chip titles and builds the menus that offer their values. The typed
 * functions hold the rules; the QML overloads convert variant lists to records, call them and
 * convert menus back. A title falls back to the default's wording when the stored camera or screen
 * is not in the list, so an unplugged device leaves no blank chip.
 */
#include "pages/ComposerChoices.h"

#include "core/store/ControlMode.h"
#include "platform/IsolatedName.h"

namespace {

// Serves as both the fallback title and the first menu item, so chip and menu agree on the
// default.
const QString builtInCamera = QStringLiteral("Built-in camera");
const QString autoDisplay = QStringLiteral("Auto display");

} // namespace

QString ComposerChoices::cameraTitle(const std::optional<QString> &cameraID, const std::vector<CameraInfo> &cameras)
{
    // Built-in cameras are searched too, though cameraItems() omits them: a stored id of one shows
    // that camera's own name.
    if (cameraID) {
        for (const CameraInfo &camera : cameras) {
            if (camera.id == *cameraID)
                return isolatedName(camera.name);
        }
    }
    return builtInCamera;
}

std::vector<MenuChoice> ComposerChoices::cameraItems(const std::vector<CameraInfo> &cameras)
{
    std::vector<MenuChoice> items{{builtInCamera, QString()}};
    for (const CameraInfo &camera : cameras) {
        // A built-in camera is covered by the first item, whose empty value means the default;
        // listing it again would offer it twice.
        if (!camera.builtIn)
            items.push_back({isolatedName(camera.name), camera.id});
    }
    return items;
}

QString ComposerChoices::displayName(const QString &display, const std::vector<ScreenEntry> &screens)
{
    // The two fixed settings are tested before the screens, so they resolve even with an empty
    // list.
    if (display == QLatin1String("auto"))
        return autoDisplay;
    if (display == QLatin1String("main"))
        return QStringLiteral("Main display");
    for (const ScreenEntry &screen : screens) {
        // Matches on setting(), the same value displayItems() gives the item, so a choice made
        // there is found again here.
        if (screen.setting() == display)
            return screen.name;
    }
    return autoDisplay;
}

std::vector<MenuChoice> ComposerChoices::displayItems(const std::vector<ScreenEntry> &screens)
{
    std::vector<MenuChoice> items{{QStringLiteral("Automatic (where the slideshow is)"), QStringLiteral("auto")},
                                  {QStringLiteral("Main display"), QStringLiteral("main")}};
    for (const ScreenEntry &screen : screens)
        items.push_back({screen.name, screen.setting()});
    return items;
}

QString ComposerChoices::modeTitle(const QString &controlMode)
{
    // Any value other than the smart mode's, an empty or unknown one included, reads as key
    // presses.
    return controlMode == rawValue(ControlMode::smart) ? QStringLiteral("Smart control") : QStringLiteral("Key presses");
}

std::vector<MenuChoice> ComposerChoices::modeItems()
{
    std::vector<MenuChoice> items;
    // The menu keeps the order of allControlModes, and a mode added there appears here by itself.
    for (const ControlMode mode : allControlModes)
        items.push_back({label(mode), rawValue(mode)});
    return items;
}

QString ComposerChoices::cameraTitle(const QString &cameraID, const QVariantList &cameras)
{
    // An empty id becomes an absent one, so the typed overload goes straight to the default title
    // without searching.
    return cameraTitle(cameraID.isEmpty() ? std::nullopt : std::optional<QString>(cameraID), camerasOf(cameras));
}

QVariantList ComposerChoices::cameraItems(const QVariantList &cameras)
{
    return MenuChoice::toQml(cameraItems(camerasOf(cameras)));
}

QString ComposerChoices::displayName(const QString &display, const QVariantList &screens)
{
    return displayName(display, ScreenEntry::fromQml(screens));
}

QVariantList ComposerChoices::displayItems(const QVariantList &screens)
{
    return MenuChoice::toQml(displayItems(ScreenEntry::fromQml(screens)));
}

std::vector<CameraInfo> ComposerChoices::camerasOf(const QVariantList &cameras)
{
    std::vector<CameraInfo> list;
    for (const QVariant &camera : cameras) {
        // Entries that don't convert are skipped, so the result can be shorter than the input; the
        // order of the rest is kept.
        if (camera.canConvert<CameraInfo>())
            list.push_back(camera.value<CameraInfo>());
    }
    return list;
}
