#include "platform/x11/DesktopSupport.h"

#include "core/HotKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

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

} // namespace

// Alt+Shift+G and Alt+Shift+P pressed as a person would, with Num Lock on,
// while another application has the focus.
TEST_F(DesktopTest, theDefaultHotKeysFireWithNumLockOn)
{
    KeyWindow other(QStringLiteral("KorvaniOther"));
    other.waitFor(QStringLiteral("focus"));
    int toggles = 0;
    int pauses = 0;
    HotKeys hotKeys(makeSystemHotKeyGrabber());
    hotKeys.registerDefaultKeys([&] { ++toggles; }, [&] { ++pauses; });

    if (!numLockOn())
        press("Num_Lock");
    ASSERT_TRUE(numLockOn());
    press("alt+shift+g");
    waitUntil([&] { return toggles == 1; });
    press("alt+shift+p");
    waitUntil([&] { return pauses == 1; });
    press("Num_Lock");
    ASSERT_FALSE(numLockOn());
    press("alt+shift+g");
    waitUntil([&] { return toggles == 2; });

    EXPECT_EQ(pauses, 1);
    // The presses were ours: the window in front saw none of them.
    EXPECT_EQ(other.count(QStringLiteral("key g")), 0);
    EXPECT_EQ(other.count(QStringLiteral("key p")), 0);
}
