/*
 * Types a key into the focused window by faking its press and release through XTEST. The
 * constructor asks once whether the server has the extension and keeps the answer in m_access;
 * post() sends nothing unless mayPost() agrees.
 */
#include "platform/x11/X11KeyPoster.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

KeySym keysymOf(PostedKey key)
{
    switch (key) {
    case PostedKey::right: return XK_Right;
    case PostedKey::left: return XK_Left;
    case PostedKey::space: return XK_space;
    case PostedKey::pageDown: return XK_Next;
    case PostedKey::pageUp: return XK_Prior;
    }
    return NoSymbol;
}

} // namespace

X11KeyPoster::X11KeyPoster() : m_x(X11Connection::qt())
{
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_x)
        m_access = XTestQueryExtension(m_x.display, &event, &error, &major, &minor) ? KeyAccess::allowed
                                                                                    : KeyAccess::noXTest;
}

void X11KeyPoster::post(PostedKey key)
{
    if (!mayPost())
        return;
    // XTEST takes key codes, not symbols, so the code is looked up for each post; 0 means no key
    // on this keyboard has the symbol.
    const KeyCode code = XKeysymToKeycode(m_x.display, keysymOf(key));
    if (code == 0)
        return;
    // The release must follow the press, or the key would stay held down and repeat.
    XTestFakeKeyEvent(m_x.display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_x.display, code, False, CurrentTime);
    XFlush(m_x.display);
}

std::unique_ptr<KeyPoster> makeSystemKeyPoster()
{
    return std::make_unique<X11KeyPoster>();
}
