#pragma once

#include "platform/WindowList.h"

// A window list that gives what a test put in.
class FakeWindowList final : public WindowList
{
public:
    std::optional<std::vector<OnScreenWindow>> windows = std::vector<OnScreenWindow>{};
    mutable int reads = 0;

    std::optional<std::vector<OnScreenWindow>> onScreenWindows() const override
    {
        ++reads;
        return windows;
    }
};
