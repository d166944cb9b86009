#pragma once

#include <QString>

#include <optional>

// Korvani presses keys and watches windows through an X server, so it runs
// only with an X11 display; a Wayland session alone lets it press keys in its
// own windows only. Checked before Qt starts, which otherwise aborts with a
// message about reinstalling. One line saying what is needed; absent when an
// X display can be opened, or when another Qt platform (offscreen) was asked
// for.
std::optional<QString> x11SessionMissing();
