#pragma once

#include <functional>

class QObject;

// Calls `changed` on the main thread whenever a screen comes, goes, becomes
// the primary one or changes its geometry, until `context` is destroyed.
void watchScreens(QObject *context, std::function<void()> changed);
