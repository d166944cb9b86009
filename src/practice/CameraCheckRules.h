#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The camera check's readouts and notices. Stateless: the singleton
// CameraCheckRules in QML.
class CameraCheckRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The engine's light advice, light class to text (empty without an
    // engine).
    Q_PROPERTY(QVariantMap advice READ advice CONSTANT)

public:
    using QObject::QObject;

    QVariantMap advice() const;

    // "Good", "Too dark", "Too bright", "Unclear"; anything else "Checking…".
    Q_INVOKABLE QString lightLabel(const QString &light) const;
    Q_INVOKABLE QString tileCaption(bool hasHand) const;
    // "–" below 1 fps, else "30 fps · 12 ms".
    Q_INVOKABLE QString cameraValue(int fps, int detectMs) const;
    // The four readouts in order, each { label, value, good }.
    Q_INVOKABLE QVariantList readouts(bool hasHand, const QString &light, const QString &distance, int fps,
                                      int detectMs) const;
    // The advice for a light that is not "ok" from the engine's table (a map
    // of light class to text); empty: no notice.
    Q_INVOKABLE QString lightNotice(const QString &light, const QVariant &advice) const;

    // How the camera and the readouts share a stage `width` wide: side by
    // side, 28 apart and centred together, while the camera keeps a usable
    // width; else the camera above the readouts. { stacked, tileWidth,
    // readoutsWidth, width (of the two together) }.
    Q_INVOKABLE QVariantMap columns(double width) const;
};
