#pragma once

#include <memory>

// The keys slide control presses.
enum class PostedKey { right, left, space, pageDown, pageUp };

// Whether key presses can be posted here, or what is missing: the XTEST
// extension of an X11 session, or an X11 session at all.
enum class KeyAccess { allowed, noXTest, noX11Session };

// Synthetic key presses that reach whatever window has the keyboard focus.
// Main thread only.
class KeyPoster
{
public:
    virtual ~KeyPoster() = default;

    // Whether this process may post key events at all, or why not.
    virtual KeyAccess access() const = 0;
    bool mayPost() const { return access() == KeyAccess::allowed; }
    // One key down and one key up.
    virtual void post(PostedKey key) = 0;
};

// Posts through XTest on Qt's own X connection; without an X display or the
// XTEST extension it may not post and posts nothing.
std::unique_ptr<KeyPoster> makeSystemKeyPoster();
