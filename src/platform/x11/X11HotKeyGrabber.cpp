#include "platform/x11/X11HotKeyGrabber.h"

#include "platform/x11/KeyPosition.h"

#include <QCoreApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace {

// The modifiers that make a combination; the lock modifiers do not.
constexpr uint16_t combinationMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// The key code at a key position, looked up by its XKB key name; 0 when this
// keyboard has no such key.
xcb_keycode_t keycodeNamed(Display *display, const char *name)
{
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    if (!keyboard)
        return 0;
    xcb_keycode_t found = 0;
    if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code && !found; ++code)
            if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0)
                found = xcb_keycode_t(code);
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

uint16_t modifiersOf(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= ControlMask;
    if (modifiers & Qt::AltModifier)
        mask |= Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        mask |= Mod4Mask;
    return mask;
}

// The modifier bit that Num Lock sets on this server (usually Mod2).
uint16_t numLockMask(Display *display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(display);
    uint16_t mask = 0;
    for (int modifier = 0; map && numLock && modifier < 8; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = uint16_t(1 << modifier);
    if (map)
        XFreeModifiermap(map);
    return mask ? mask : uint16_t(Mod2Mask);
}

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber() : m_x(X11Connection::qt())
{
    if (m_x)
        m_numLock = numLockMask(m_x.display);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    if (!m_x)
        return;
    const uint16_t variants[] = {0, LockMask, m_numLock, uint16_t(LockMask | m_numLock)};
    for (const Grab &grab : m_grabs)
        for (uint16_t lock : variants)
            xcb_ungrab_key(m_x.connection, grab.keycode, m_x.root, grab.modifiers | lock);
    xcb_flush(m_x.connection);
}

void X11HotKeyGrabber::install(std::function<void(quint32)> pressed)
{
    m_pressed = std::move(pressed);
    if (m_x)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

bool X11HotKeyGrabber::grab(quint32 id, QKeyCombination combination)
{
    const std::optional<const char *> position = usKeyName(combination.key());
    if (!m_x || !position)
        return false;
    const xcb_keycode_t keycode = keycodeNamed(m_x.display, *position);
    if (keycode == 0)
        return false;
    const uint16_t modifiers = modifiersOf(combination.keyboardModifiers());
    const uint16_t variants[] = {0, LockMask, m_numLock, uint16_t(LockMask | m_numLock)};

    std::vector<uint16_t> granted;
    for (uint16_t lock : variants) {
        // Not owner events: a press comes to the root window even over one of
        // our own windows, where Qt would otherwise take it as typing.
        xcb_generic_error_t *error = xcb_request_check(
            m_x.connection, xcb_grab_key_checked(m_x.connection, 0, m_x.root, modifiers | lock, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            // Taken by another client: give back what was granted, so the
            // combination is either wholly ours or not at all.
            std::free(error);
            for (uint16_t mask : granted)
                xcb_ungrab_key(m_x.connection, keycode, m_x.root, mask);
            xcb_flush(m_x.connection);
            return false;
        }
        granted.push_back(modifiers | lock);
    }
    m_grabs.push_back(Grab{id, keycode, modifiers});
    return true;
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    if (press->event != m_x.root)
        return false;
    for (const Grab &grab : m_grabs) {
        if (grab.keycode == press->detail && (press->state & combinationMask) == grab.modifiers) {
            if (m_pressed)
                m_pressed(grab.id);
            return true;
        }
    }
    return false;
}

std::unique_ptr<HotKeyGrabber> makeSystemHotKeyGrabber()
{
    return std::make_unique<X11HotKeyGrabber>();
}
