#pragma once

#include "platform/camera/CameraDevice.h"

#include <optional>
#include <vector>

// The device a start opens: the requested one while it exists, else the first
// built-in camera, else the system's default; absent when there is none.
std::optional<QString> chooseCamera(const std::optional<QString> &requestedId, const std::vector<CameraDevice> &devices,
                                    const std::optional<CameraDevice> &systemDefault);
