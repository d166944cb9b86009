#pragma once

#include "platform/AppControl.h"

// This application's top-level windows. The screen overlay takes no focus and
// is left alone.
class QtAppControl final : public AppControl
{
public:
    bool isActive() const override;
    void activate() override;
    void hide() override;
};
