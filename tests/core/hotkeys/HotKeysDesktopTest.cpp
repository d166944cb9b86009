#include "platform/x11/DesktopSupport.h"

#include "core/HotKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstring>

using namespace DesktopSupport;

namespace {

// Whether Num Lock is on, read on a connection of the test's own.
bool numLockOn()
{
    Display *display = XOpenDisplay(nullptr);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_mods & Mod2Mask;
}

void press(const char *keys)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
}

// The key code of a key position (an XKB key name such as "AC05").
KeyCode keyNamed(Display *display, const char *name)
{
    XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
    KeyCode found = 0;
    if (keyboard && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code)
            if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0)
                found = KeyCode(code);
    }
    if (keyboard)
        XkbFreeKeyboard(keyboard, 0, True);
    return found;
}

// Swaps the symbols of two keys, as another layout would place them.
void swapKeys(Display *display, KeyCode a, KeyCode b);

// Two pairs of keys swapped for the life of the object.
struct OtherLayout
{
    Display *display;
    std::array<KeyCode, 4> keys;
    OtherLayout(Display *d, std::array<KeyCode, 4> k) : display(d), keys(k)
    {
        swapKeys(display, keys[0], keys[1]);
        swapKeys(display, keys[2], keys[3]);
    }
    ~OtherLayout()
    {
        swapKeys(display, keys[0], keys[1]);
        swapKeys(display, keys[2], keys[3]);
        XCloseDisplay(display);
    }
};

void swapKeys(Display *display, KeyCode a, KeyCode b)
{
    int perCode = 0;
    KeySym *symsA = XGetKeyboardMapping(display, a, 1, &perCode);
    std::vector<KeySym> first(symsA, symsA + perCode);
    XFree(symsA);
    KeySym *symsB = XGetKeyboardMapping(display, b, 1, &perCode);
    std::vector<KeySym> second(symsB, symsB + perCode);
    XFree(symsB);
    XChangeKeyboardMapping(display, a, perCode, second.data(), 1);
    XChangeKeyboardMapping(display, b, perCode, first.data(), 1);
    XSync(display, False);
}

} // namespace

// The combinations belong to key positions: on a layout where other keys
// type G and P, the keys where a US keyboard has G and P still fire.
TEST_F(DesktopTest, theHotKeysStayOnTheirKeysUnderAnotherLayout)
{
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // G trades places with I, P with L.
    const std::array<KeyCode, 4> keys = {keyNamed(display, "AC05"), keyNamed(display, "AD08"),
                                         keyNamed(display, "AD10"), keyNamed(display, "AC09")};
    ASSERT_TRUE(std::find(keys.begin(), keys.end(), 0) == keys.end());
    const OtherLayout layout(display, keys);

    KeyWindow other(QStringLiteral("KorvaniOther"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("focus")));
    int toggles = 0;
    int pauses = 0;
    HotKeys hotKeys(makeSystemHotKeyGrabber());
    hotKeys.registerDefaultKeys([&] { ++toggles; }, [&] { ++pauses; });

    // The keys where G and P were fire; the letters G and P, now on other
    // keys, go to the window in front, and so does the closing x.
    press("alt+shift+i");
    press("alt+shift+l");
    press("alt+shift+g");
    press("alt+shift+p");
    press("x");
    ASSERT_TRUE(waitUntil([&] { return toggles == 1 && pauses == 1; }));
    ASSERT_TRUE(other.waitFor(QStringLiteral("key x")));
    for (const char *letter : {"g", "p"})
        EXPECT_EQ(other.count(QStringLiteral("key ") + letter), 1) << letter;
    for (const char *letter : {"i", "l"})
        EXPECT_EQ(other.count(QStringLiteral("key ") + letter), 0) << letter;
}

// Alt+Shift+G and Alt+Shift+P pressed as a person would, with Num Lock on,
// while another application has the focus.
TEST_F(DesktopTest, theDefaultHotKeysFireWithNumLockOn)
{
    KeyWindow other(QStringLiteral("KorvaniOther"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("focus")));
    int toggles = 0;
    int pauses = 0;
    HotKeys hotKeys(makeSystemHotKeyGrabber());
    hotKeys.registerDefaultKeys([&] { ++toggles; }, [&] { ++pauses; });

    if (!numLockOn())
        press("Num_Lock");
    ASSERT_TRUE(numLockOn());
    press("alt+shift+g");
    ASSERT_TRUE(waitUntil([&] { return toggles == 1; }));
    press("alt+shift+p");
    ASSERT_TRUE(waitUntil([&] { return pauses == 1; }));
    press("Num_Lock");
    ASSERT_FALSE(numLockOn());
    press("alt+shift+g");
    ASSERT_TRUE(waitUntil([&] { return toggles == 2; }));

    EXPECT_EQ(pauses, 1);
    // The presses were ours: the window in front saw none of them.
    EXPECT_EQ(other.count(QStringLiteral("key g")), 0);
    EXPECT_EQ(other.count(QStringLiteral("key p")), 0);
}

// Another X client holds Alt+Shift+G when Korvani starts: it is taken, its
// presses go to that client, Alt+Shift+P still works. Once the client lets
// go, a retry takes it and it starts presenting.
TEST_F(DesktopTest, aHotKeyAnotherClientHoldsIsTakenOnceItLetsGo)
{
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode g = keyNamed(other, "AC05");
    ASSERT_NE(g, 0);
    XGrabKey(other, g, ShiftMask | Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    KeyWindow front(QStringLiteral("KorvaniOther"));
    ASSERT_TRUE(front.waitFor(QStringLiteral("focus")));
    int toggles = 0;
    int pauses = 0;
    HotKeys hotKeys(makeSystemHotKeyGrabber());
    hotKeys.registerDefaultKeys([&] { ++toggles; }, [&] { ++pauses; });
    EXPECT_EQ(hotKeys.taken(), std::vector<QKeyCombination>{HotKeys::toggleKeys});

    hotKeys.retry(); // still held: nothing changes
    EXPECT_EQ(hotKeys.taken(), std::vector<QKeyCombination>{HotKeys::toggleKeys});
    press("alt+shift+g");
    press("alt+shift+p");
    ASSERT_TRUE(waitUntil([&] { return pauses == 1; }));
    EXPECT_EQ(toggles, 0);

    XUngrabKey(other, g, ShiftMask | Mod1Mask, DefaultRootWindow(other));
    XCloseDisplay(other);
    hotKeys.retry();
    ASSERT_EQ(hotKeys.taken(), std::vector<QKeyCombination>());
    press("alt+shift+g");
    ASSERT_TRUE(waitUntil([&] { return toggles == 1; }));
    EXPECT_EQ(front.count(QStringLiteral("key g")), 0);
}
