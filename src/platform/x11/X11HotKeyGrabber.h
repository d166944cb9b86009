#pragma once

#include "platform/HotKeyGrabber.h"
#include "platform/x11/X11Connection.h"

#include <QAbstractNativeEventFilter>

#include <vector>

// Hot keys as passive key grabs on the root window, on the keys where a US
// keyboard has the combination's letter or digit. A grab is made for each
// variant of Caps Lock and Num Lock, so the combination works whatever lock
// is on. Grabs are checked requests: a combination another client holds
// (BadAccess) comes back as a refusal instead of reaching an error handler.
class X11HotKeyGrabber final : public HotKeyGrabber, private QAbstractNativeEventFilter
{
public:
    X11HotKeyGrabber();
    // Lets go of every grab, so that another client (or a later grabber) may
    // take the combinations.
    ~X11HotKeyGrabber() override;

    void install(std::function<void(quint32 id)> pressed) override;
    bool grab(quint32 id, QKeyCombination combination) override;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    struct Grab
    {
        quint32 id;
        xcb_keycode_t keycode;
        uint16_t modifiers;
    };

    X11Connection m_x;
    uint16_t m_numLock = 0;
    std::function<void(quint32)> m_pressed;
    std::vector<Grab> m_grabs;
};
