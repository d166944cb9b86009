#pragma once

#include <QString>

// One video input the system offers.
struct CameraDevice
{
    QString id;      // stable identifier (the device node on Linux)
    QString name;    // the name to show
    bool builtIn = false;
    bool operator==(const CameraDevice &) const = default;
};
