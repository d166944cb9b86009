#pragma once

#include <QRect>

#include <optional>
#include <vector>

// One visible top-level window: its owner process, when the window names it,
// and its bounds in global screen pixels.
struct OnScreenWindow
{
    std::optional<qint64> pid;
    QRect bounds;
    bool operator==(const OnScreenWindow &) const = default;
};

// The windows on screen, front to back, desktop elements left out.
class WindowList
{
public:
    virtual ~WindowList() = default;
    // Absent when the window system cannot be read.
    virtual std::optional<std::vector<OnScreenWindow>> onScreenWindows() const = 0;
};
