#pragma once

#include "pages/MenuChoice.h"
#include "pages/ScreenEntry.h"
#include "tracking/CameraInfo.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The titles and menu items of the composer card's three chips: camera,
// display and slide-control mode. A QML singleton; every function is pure
// (the screens come in as Screens.entries, so a binding follows them).
class ComposerChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The stored camera's name when the list has it (built-in ones count),
    // else "Built-in camera".
    static QString cameraTitle(const std::optional<QString> &cameraID, const std::vector<CameraInfo> &cameras);
    // "Built-in camera" (value empty: the default camera), then each camera
    // that is not built in, by name, valued by its id.
    static std::vector<MenuChoice> cameraItems(const std::vector<CameraInfo> &cameras);
    // "Auto display", "Main display" or the chosen screen's name; a screen
    // that is gone reads "Auto display".
    static QString displayName(const QString &display, const std::vector<ScreenEntry> &screens);
    static std::vector<MenuChoice> displayItems(const std::vector<ScreenEntry> &screens);
    static QString modeTitle(const QString &controlMode);
    static std::vector<MenuChoice> modeItems();

    // For QML: the cameras as AppModel.cameras lists them; an empty id is the
    // default camera.
    Q_INVOKABLE static QString cameraTitle(const QString &cameraID, const QVariantList &cameras);
    Q_INVOKABLE static QVariantList cameraItems(const QVariantList &cameras);
    Q_INVOKABLE static QString displayName(const QString &display, const QVariantList &screens);
    Q_INVOKABLE static QVariantList displayItems(const QVariantList &screens);
    Q_INVOKABLE static QString modeTitleQml(const QString &controlMode) { return modeTitle(controlMode); }
    Q_INVOKABLE static QVariantList modeItemsQml() { return MenuChoice::toQml(modeItems()); }

    // AppModel.cameras as records.
    static std::vector<CameraInfo> camerasOf(const QVariantList &cameras);
};
