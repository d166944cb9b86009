#pragma once

#include <memory>

// This application as the desktop sees it: is it in front, bring it forward,
// hide its windows (the screen overlay stays). Main thread only.
class AppControl
{
public:
    virtual ~AppControl() = default;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void hide() = 0;
};

// The application's own windows through Qt.
std::unique_ptr<AppControl> makeSystemAppControl();
