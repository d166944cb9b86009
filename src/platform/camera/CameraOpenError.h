#pragma once

#include <QString>

// Why a camera could not be opened.
struct CameraOpenError
{
    enum class Kind { inUse, denied, failed };
    Kind kind = Kind::failed;
    QString detail; // the system's description, for failed
    bool operator==(const CameraOpenError &) const = default;
};
