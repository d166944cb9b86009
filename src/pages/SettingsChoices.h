#pragma once

#include "pages/MenuChoice.h"
#include "pages/ScreenEntry.h"
#include "tracking/CameraInfo.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The choices of the Settings page's controls and the look of its permission
// rows. A QML singleton of pure functions (the screens come in as
// Screens.entries, so a binding follows them).
class SettingsChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // {title: name, value: colour text} per laser colour, in order.
    Q_PROPERTY(QVariantList laserSwatches READ laserSwatches CONSTANT)
    Q_PROPERTY(QVariantList nextKeys READ nextKeys CONSTANT)
    Q_PROPERTY(QVariantList controlModes READ controlModes CONSTANT)

public:
    // What a permission row shows for its status: a symbol in a tone (a colour
    // token's name: "ink2", "good", "signalInk") and a trailing button title,
    // or none for the "Allowed" label.
    struct PermissionLook
    {
        QString symbol;
        QString tone;
        std::optional<QString> button;
        bool operator==(const PermissionLook &) const = default;
    };

    using QObject::QObject;

    static QVariantList laserSwatches();
    static QVariantList nextKeys();
    static QVariantList controlModes();
    Q_INVOKABLE static QString controlModeHelp(const QString &controlMode);

    // The slider's position as a sensitivity: the nearest whole level, halves
    // away from zero, within 1 to 5.
    Q_INVOKABLE static int level(double position);

    // "Automatic: the display showing the slideshow", "Main display", then
    // each screen by name (the main one again among them).
    static std::vector<MenuChoice> displayChoices(const std::vector<ScreenEntry> &screens);
    Q_INVOKABLE static QVariantList displayChoices(const QVariantList &screens);
    // "Built-in camera" (value empty), then each camera that is not built in.
    Q_INVOKABLE static QVariantList cameraChoices(const QVariantList &cameras);
    // Where a value stands among choices; -1 when it matches none.
    Q_INVOKABLE static int indexOf(const QVariantList &choices, const QString &value);

    // Absent `ok`: no status to show.
    static PermissionLook permissionLook(std::optional<bool> ok);
    Q_INVOKABLE static QVariantMap permissionLook(const QVariant &ok);
    // The camera row: allowed only when authorised (raw value 3); while the
    // status is not determined (0) its button asks the system.
    Q_INVOKABLE static bool cameraAllowed(int cameraAuth) { return cameraAuth == 3; }
    Q_INVOKABLE static bool cameraAsks(int cameraAuth) { return cameraAuth == 0; }
};
