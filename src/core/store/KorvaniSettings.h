#pragma once

#include "core/store/ControlMode.h"
#include "core/store/NextKey.h"

#include <QJsonObject>
#include <QMetaType>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The user's settings, stored as one record. A default-constructed value holds
// every default; resetting the settings means assigning one.
struct KorvaniSettings
{
    Q_GADGET
    Q_PROPERTY(int sensitivity MEMBER sensitivity)
    Q_PROPERTY(QString laserColor MEMBER laserColor)
    Q_PROPERTY(QString nextKey READ nextKeyRaw WRITE setNextKeyRaw)
    Q_PROPERTY(bool hud MEMBER hud)
    Q_PROPERTY(bool swipes MEMBER swipes)
    Q_PROPERTY(QString controlMode READ controlModeRaw WRITE setControlModeRaw)
    Q_PROPERTY(QString display MEMBER display)
    Q_PROPERTY(QString cameraID READ cameraIdText WRITE setCameraIdText)
    Q_PROPERTY(bool hideOnStart MEMBER hideOnStart)

public:
    // The free texts (display, cameraID) are stored cut to this length.
    static constexpr qsizetype maxTextLength = 1024;

    int sensitivity = 3;                   // 1 to 5, handed to the gesture engine
    QString laserColor = QStringLiteral("#e5322d"); // one entry of laserColors()
    NextKey nextKey = NextKey::arrowRight;
    bool hud = true;                       // overlay labels, status dot and chip
    bool swipes = false;                   // hand swipes also change slides
    ControlMode controlMode = ControlMode::smart;
    QString display = QStringLiteral("auto"); // "auto", "main" or "id:" + display number
    std::optional<QString> cameraID;       // absent: the default camera
    bool hideOnStart = true;

    bool operator==(const KorvaniSettings &) const = default;

    // The name of the first field in which the two records differ; empty
    // when they are equal.
    static QString firstDifference(const KorvaniSettings &a, const KorvaniSettings &b);

    // The laser colours as lower-case CSS hex texts, and their names, parallel
    // by position.
    static const QStringList &laserColors();
    static const QStringList &laserNames();

    // Never fails: anything but an object gives the defaults, and each member
    // that is missing, null, of the wrong kind or out of range falls back to
    // its own default while the others are kept.
    static KorvaniSettings fromJson(const QJsonValue &value);
    // Every member; cameraID only when present.
    QJsonObject toJson() const;

    // For QML: the raw values of the two choices (an unknown one is ignored)
    // and the camera id, empty for the default camera.
    QString nextKeyRaw() const { return rawValue(nextKey); }
    void setNextKeyRaw(const QString &raw) { nextKey = nextKeyFromRaw(raw).value_or(nextKey); }
    QString controlModeRaw() const { return rawValue(controlMode); }
    void setControlModeRaw(const QString &raw) { controlMode = controlModeFromRaw(raw).value_or(controlMode); }
    QString cameraIdText() const { return cameraID.value_or(QString()); }
    void setCameraIdText(const QString &id)
    {
        cameraID = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    }
};

// The reading rule of the display setting: "auto", "main" or any text that
// begins with "id:" is kept.
bool isDisplayChoice(const QString &display);
