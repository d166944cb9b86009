#pragma once

#include "platform/WindowList.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A screen as the choice sees it: its display number, its bounds in the
// window list's global pixels, and whether it is the built-in panel.
struct ScreenCandidate
{
    uint32_t id = 0;
    QRect bounds;
    bool builtIn = false;
};

// The screen the overlay goes on, as an index into `screens` (system order,
// the screen with the menu bar first). `display` is the setting ("auto",
// "main" or "id:" and a display number), `targetPid` the slide target's
// process, `mainIndex` the screen holding the key window. Absent only when
// there is no screen at all.
std::optional<size_t> chooseScreen(const QString &display, std::optional<qint64> targetPid,
                                   const std::vector<ScreenCandidate> &screens, std::optional<size_t> mainIndex,
                                   const WindowList &windows);

// How much of a display a window covers: its share of the display's area,
// plus 1 above 97 % and 1 more on a display that is not built in. Absent
// when they do not overlap.
std::optional<double> screenScore(const QRect &window, const ScreenCandidate &screen);
