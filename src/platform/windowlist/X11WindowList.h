#pragma once

#include "platform/windowlist/WindowList.h"

// The window list of the X display the application runs on: the window
// manager's stacking list (_NET_CLIENT_LIST_STACKING), else the root window's
// children when no window manager keeps one.
class X11WindowList final : public WindowList
{
public:
    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override;
};
