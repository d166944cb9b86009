#pragma once

#include <functional>

class QObject;

// Calls `changed` on the main thread whenever a camera is connected or
// disconnected, until `context` is destroyed.
void watchCameraList(QObject *context, std::function<void()> changed);
