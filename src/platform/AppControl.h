#pragma once

#include <functional>
#include <memory>

// This application as the desktop sees it: is it in front, bring it forward,
// put its windows away (the screen overlay stays). Main thread only.
class AppControl
{
public:
    virtual ~AppControl() = default;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    // Hides the windows where the user can bring them back (a tray icon);
    // elsewhere minimises them, so they stay in the task bar.
    virtual void hide() = 0;
};

// The application's own windows through Qt; `trayShown` tells whether a tray
// icon is there to bring them back.
std::unique_ptr<AppControl> makeSystemAppControl(std::function<bool()> trayShown);
