#pragma once

#include "platform/KeyPoster.h"
#include "platform/x11/X11Connection.h"

// Key presses through the XTEST extension on Qt's own connection: they reach
// the window with the keyboard focus as if typed.
class X11KeyPoster final : public KeyPoster
{
public:
    X11KeyPoster();

    KeyAccess access() const override { return m_access; }
    void post(PostedKey key) override;

private:
    X11Connection m_x;
    KeyAccess m_access = KeyAccess::noX11Session;
};
