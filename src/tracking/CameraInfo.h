#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

// One selectable camera.
struct CameraInfo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool builtIn MEMBER builtIn)

public:
    QString id;       // the device's identifier; also the stored camera setting
    QString name;     // the name to show
    bool builtIn = false;
    bool operator==(const CameraInfo &) const = default;
};

inline size_t qHash(const CameraInfo &camera, size_t seed = 0)
{
    return qHashMulti(seed, camera.id, camera.name, camera.builtIn);
}
