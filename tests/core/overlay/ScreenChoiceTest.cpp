/*
 * Pins down how a screen index is chosen from a display setting, a target process, the screen
 * list, the index of the key window's screen and a window list. The setting "main" gives the first
 * screen and "id:" plus a number the screen bearing it; an id that fits no screen goes on with the
 * automatic choice. That choice compares the target's windows by screenScore() and, if none
 * counts, falls back to the key window's screen, then to the first. The last test covers the
 * numbers and the built-in check derived from output names.
 */
#include "core/overlay/DisplayID.h"
#include "core/overlay/ScreenChoice.h"

#include "support/FakeWindowList.h"

#include <gtest/gtest.h>

namespace {

// A built-in panel first (the screen with the menu bar), an external display
// to its right.
const std::vector<ScreenCandidate> screens = {
    {11, QRect(0, 0, 1440, 900), true},
    {22, QRect(1440, 0, 1920, 1080), false},
};
constexpr qint64 target = 4242;

OnScreenWindow window(QRect bounds, qint64 pid = target)
{
    return {pid, bounds};
}

// Covers `share` of a screen's width at full height, from its left edge.
QRect share(const ScreenCandidate &screen, double part)
{
    // int() cuts the fraction off: 0.99 of 1920 is 1900.8, so 1900 wide and a share of 0.9896. The
    // score test allows 0.001 for this.
    return QRect(screen.bounds.topLeft(), QSize(int(screen.bounds.width() * part), screen.bounds.height()));
}

TEST(ScreenChoice, FollowsTheSettingAndTheTargetsWindows)
{
    struct Case
    {
        const char *name;
        QString display;
        std::optional<qint64> pid;
        std::optional<size_t> mainIndex;
        // std::nullopt is a list that could not be read; it leads to the fallback, not to a
        // failure.
        std::optional<std::vector<OnScreenWindow>> windows;
        size_t expected;
    };
    const QRect external = share(screens[1], 1.0);
    // 4294967318 is 2^32 + 22, so cut to 32 bits it would pick screen 22 at index 1. The size
    // limits are exclusive: 201 by 151 counts, 200 wide or 150 tall does not. The straddling
    // window covers 100 by 900 of the first screen, about 7%, and 900 by 900 of the second, about
    // 39%.
    const Case cases[] = {
        {"main ignores the key window", "main", target, 1, std::vector{window(external)}, 0},
        {"auto without a target takes the key window's screen", "auto", std::nullopt, 1, std::vector{window(external)}, 1},
        {"no key window falls back to the first screen", "auto", std::nullopt, std::nullopt, {}, 0},
        {"id picks the screen bearing the number", "id:22", std::nullopt, 0, {}, 1},
        {"unknown id goes on with auto, not main", "id:99", target, 0, std::vector{window(external)}, 1},
        {"unknown id without target gives the key window's screen", "id:99", std::nullopt, 1, {}, 1},
        {"id with text after the number is no number", "id:22x", std::nullopt, 0, {}, 0},
        {"id with nothing after it", "id:", std::nullopt, 1, {}, 1},
        {"id beyond 32 bits does not wrap", "id:4294967318", std::nullopt, 0, {}, 0},
        {"an unreadable window list gives the fallback", "auto", target, 1, std::nullopt, 1},
        {"a full external display beats 99% of the built-in one", "auto", target, 0,
         std::vector{window(share(screens[0], 0.99)), window(share(screens[1], 0.99))}, 1},
        {"60% beats 40%", "auto", target, 1,
         std::vector{window(share(screens[1], 0.4)), window(share(screens[0], 0.6))}, 0},
        {"equal scores keep the earlier window's screen", "auto", target, 0,
         std::vector{window(share(screens[1], 0.5)), window(QRect(0, 0, 1440, 450))}, 1},
        {"windows of other processes do not count", "auto", target, 1, std::vector{window(external, 7)}, 1},
        {"a window naming no process does not count", "auto", target, 1,
         std::vector{OnScreenWindow{std::nullopt, external}}, 1},
        {"200 wide is too narrow", "auto", target, 1, std::vector{window(QRect(10, 10, 200, 600))}, 1},
        {"150 tall is too low", "auto", target, 1, std::vector{window(QRect(10, 10, 800, 150))}, 1},
        {"201 by 151 counts", "auto", target, 1, std::vector{window(QRect(10, 10, 201, 151))}, 0},
        {"a window off every screen gives the fallback", "auto", target, 1,
         std::vector{window(QRect(5000, 5000, 800, 600))}, 1},
        {"a straddling window goes to the display it covers more of", "auto", target, 0,
         std::vector{window(QRect(1340, 0, 1000, 900))}, 1},
    };
    for (const Case &c : cases) {
        FakeWindowList windows;
        windows.windows = c.windows;
        EXPECT_EQ(chooseScreen(c.display, c.pid, screens, c.mainIndex, windows), c.expected) << c.name;
    }
}

TEST(ScreenChoice, ScoresAreTheShareOfTheDisplayWithBonusesForAFullExternalOne)
{
    // At 0.99 the built-in screen gains 1 and the external one 2, so a full external display wins
    // over a full built-in one. At 0.97 there is no bonus yet.
    EXPECT_NEAR(*screenScore(share(screens[1], 0.99), screens[1]), 2.99, 0.001);
    EXPECT_NEAR(*screenScore(share(screens[0], 0.99), screens[0]), 1.99, 0.001);
    EXPECT_NEAR(*screenScore(share(screens[1], 0.97), screens[1]), 0.97, 0.001);
    EXPECT_NEAR(*screenScore(share(screens[0], 0.5), screens[0]), 0.5, 0.001);
    // An empty window and one that merely touches the screen's left edge get no score at all,
    // rather than a score of 0.
    EXPECT_FALSE(screenScore(QRect(1440, 0, 0, 500), screens[1]));
    EXPECT_FALSE(screenScore(QRect(0, 0, 1440, 900), screens[1]));
}

TEST(ScreenChoice, TheWindowListIsReadOnlyForAnAutomaticChoiceWithATarget)
{
    FakeWindowList windows;
    chooseScreen("main", target, screens, 0, windows);
    // The id matches a screen, so the choice is settled before the windows matter.
    chooseScreen("id:22", target, screens, 0, windows);
    chooseScreen("auto", std::nullopt, screens, 0, windows);
    EXPECT_EQ(windows.reads, 0);
    chooseScreen("auto", target, screens, 0, windows);
    EXPECT_EQ(windows.reads, 1);
}

TEST(ScreenChoice, NoScreenGivesNoChoice)
{
    FakeWindowList windows;
    EXPECT_FALSE(chooseScreen("main", target, {}, std::nullopt, windows));
    EXPECT_FALSE(chooseScreen("auto", target, {}, std::nullopt, windows));
}

TEST(DisplayID, NumbersAreStablePerOutputNameAndBuiltInPanelsAreRecognised)
{
    EXPECT_EQ(displayIDForName("HDMI-1"), displayIDForName("HDMI-1"));
    EXPECT_NE(displayIDForName("HDMI-1"), displayIDForName("HDMI-2"));
    // FNV-1a of "a", so that the number never changes between releases.
    EXPECT_EQ(displayIDForName("a"), 0xE40C292Cu);

    for (const char *name : {"eDP-1", "LVDS1", "DSI-1", "edp-2"})
        EXPECT_TRUE(isBuiltInDisplay(name)) << name;
    // "DP-1" is part of "eDP-1", so looking for the letters "DP" would not do; "edp-2" above shows
    // that case does not matter.
    for (const char *name : {"HDMI-1", "DP-1", "screen", ""})
        EXPECT_FALSE(isBuiltInDisplay(name)) << name;
}

} // namespace
