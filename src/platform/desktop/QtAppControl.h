#pragma once

#include "platform/AppControl.h"

// This application's top-level windows. The screen overlay takes no focus and
// is left alone.
class QtAppControl final : public AppControl
{
public:
    explicit QtAppControl(std::function<bool()> trayShown) : m_trayShown(std::move(trayShown)) { }
    bool isActive() const override;
    void activate() override;
    void hide() override;

private:
    std::function<bool()> m_trayShown;
};
