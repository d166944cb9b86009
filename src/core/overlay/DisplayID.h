#pragma once

#include <QString>

#include <cstdint>

class QScreen;

// A screen's display number: the value the "id:" form of the display setting
// names. It is derived from the screen's output name ("HDMI-1"), so it stays
// the same across runs while the screen stays on the same connector. A screen
// without a name takes the number of the primary screen.
uint32_t displayID(const QScreen &screen);
uint32_t displayIDForName(const QString &name);

// Built-in panels are on embedded connectors (eDP, LVDS, DSI).
bool isBuiltInDisplay(const QString &name);
