#pragma once

#include <QHashFunctions>
#include <QString>

// One selectable camera.
struct CameraInfo
{
    QString id;       // the device's identifier; also the stored camera setting
    QString name;     // the name to show
    bool builtIn = false;
    bool operator==(const CameraInfo &) const = default;
};

inline size_t qHash(const CameraInfo &camera, size_t seed = 0)
{
    return qHashMulti(seed, camera.id, camera.name, camera.builtIn);
}
