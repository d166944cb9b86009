/*
 * Drives the overlay controller with a fake clock and checks what it writes to OverlayState:
 * labels and navigation chips with their lifetimes, pointer targets, the animation flag and the
 * return to rest on hiding. Time passes only through advanceMs(), so each lifetime is tested 10 ms
 * before its end and at its end. The later tests show real panels and choose screens, and need an
 * offscreen setup with two screens.
 */
#include "core/overlay/DisplayID.h"
#include "core/overlay/OverlayController.h"

#include "support/FakeTime.h"

#include "support/FakeWindowList.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Counts the emissions of one signal while it lives.
struct SignalCount
{
    int count = 0;
    // Serves as the connection's receiver, so the lambda that captures this is disconnected when
    // the counter goes.
    QObject context;
    template <typename Signal>
    SignalCount(OverlayState &state, Signal signal)
    {
        QObject::connect(&state, signal, &context, [this] { ++count; });
    }
};

class OverlayControllerTest : public ::testing::Test
{
protected:
    // Declared before the controller, which is built from the clock and the engine and must be
    // destroyed before them.
    FakeTime time;
    QQmlEngine engine;
    OverlayController controller{engine, time};
    OverlayState &state = controller.state();
};

TEST_F(OverlayControllerTest, ALabelShowsForItsDurationAndANewerOneRestartsTheCount)
{
    controller.label("Paused");
    EXPECT_EQ(state.label(), "Paused");
    time.advanceMs(1000);
    controller.label("Gestures off");
    // Now at 2390 ms. The first label would have ended at 1400, but the second began at 1000 and
    // lasts until 2400, so the old timer must not take it away.
    time.advanceMs(1390);
    EXPECT_EQ(state.label(), "Gestures off");
    time.advanceMs(10);
    EXPECT_FALSE(state.label());

    // An explicit duration replaces the default of 1400 ms.
    controller.label("Allow key presses in Settings", 2400);
    time.advanceMs(2390);
    EXPECT_TRUE(state.label());
    time.advanceMs(10);
    EXPECT_FALSE(state.label());
}

TEST_F(OverlayControllerTest, EveryFlashIsANewChipShownForItsOwnTime)
{
    controller.flashNav(NavCommand::next);
    ASSERT_TRUE(state.nav());
    EXPECT_EQ(state.nav()->dir, NavCommand::next);
    const int first = state.nav()->id;

    time.advanceMs(300);
    controller.flashNav(NavCommand::prev);
    EXPECT_EQ(state.nav()->dir, NavCommand::prev);
    // A new id marks the second flash as a chip of its own, even while the first is still showing.
    EXPECT_EQ(state.nav()->id, first + 1);
    EXPECT_EQ(state.navCounter, first + 1);

    // Now at 740 ms: the first chip's 450 ms are over, the second's run from 300 to 750.
    time.advanceMs(440);
    EXPECT_TRUE(state.nav());
    time.advanceMs(10);
    EXPECT_FALSE(state.nav());
}

TEST_F(OverlayControllerTest, WithTheHudOffLabelsAndChipsLeaveTheStateUntouched)
{
    state.setHud(false);
    // Counted from after the HUD is switched off, so a value set and cleared again at once would
    // show up too.
    SignalCount labels(state, &OverlayState::labelChanged);
    SignalCount chips(state, &OverlayState::navChanged);
    controller.label("Paused");
    controller.flashNav(NavCommand::next);
    EXPECT_FALSE(state.label());
    EXPECT_FALSE(state.nav());
    EXPECT_EQ(state.navCounter, 0);
    EXPECT_EQ(labels.count, 0);
    EXPECT_EQ(chips.count, 0);
}

TEST_F(OverlayControllerTest, OnlyChangedPointerTargetsAreWritten)
{
    SignalCount lasers(state, &OverlayState::laserChanged);
    SignalCount spots(state, &OverlayState::spotChanged);

    controller.pointer(Pt{0.5, 0.5}, std::nullopt);
    controller.pointer(Pt{0.5, 0.5}, std::nullopt);
    EXPECT_EQ(lasers.count, 1);
    EXPECT_EQ(spots.count, 0);

    controller.pointer(Pt{0.5, 0.6}, Pt{0.1, 0.1});
    controller.pointer(std::nullopt, Pt{0.1, 0.1});
    // Three laser changes: it appears, moves from y 0.5 to 0.6 and goes away. The spot appears
    // once and is then passed again unchanged.
    EXPECT_EQ(lasers.count, 3);
    EXPECT_EQ(spots.count, 1);
    EXPECT_FALSE(state.laser());
    EXPECT_EQ(state.spot(), (Pt{0.1, 0.1}));
}

TEST_F(OverlayControllerTest, TheAnimationStopsAfterThePointerHasGoneQuiet)
{
    controller.pointer(Pt{0.5, 0.5}, std::nullopt);
    EXPECT_TRUE(state.animating());
    // Puts the physics in motion with a laser position and a time of 1.0, so that the checks at
    // the end can see it being reset.
    state.physics.step(1.0, QPointF(10, 10), std::nullopt, false);

    // Targets still shown keep it going.
    time.advanceMs(600);
    EXPECT_TRUE(state.animating());

    controller.pointer(std::nullopt, std::nullopt);
    // The 600 ms of quiet count from the call that cleared both targets, not from the first one.
    time.advanceMs(590);
    EXPECT_TRUE(state.animating());
    time.advanceMs(10);
    EXPECT_FALSE(state.animating());
    EXPECT_FALSE(state.physics.busy());
    // Back at 0, so the next animation doesn't take the pause for one long time step.
    EXPECT_EQ(state.physics.lastT, 0);
}

TEST_F(OverlayControllerTest, FramesWithNothingToDrawLeaveTheOverlayStill)
{
    controller.pointer(std::nullopt, std::nullopt);
    EXPECT_FALSE(state.animating());
    controller.pointer(std::nullopt, Pt{0.2, 0.2});
    EXPECT_TRUE(state.animating());
}

TEST_F(OverlayControllerTest, ALockedSpotlightKeepsTheAnimationGoing)
{
    // A frozen spot is still drawn with no pointer target at all, so 5000 ms, far beyond the 600
    // ms of quiet, must not stop the animation.
    state.setFrozen(Pt{0.3, 0.3});
    controller.pointer(std::nullopt, std::nullopt);
    time.advanceMs(5000);
    EXPECT_TRUE(state.animating());
}

TEST_F(OverlayControllerTest, HidingReturnsTheStateToRest)
{
    // Everything that hiding has to clear is set first; otherwise the checks below would pass on a
    // fresh state.
    controller.show(QGuiApplication::primaryScreen());
    controller.pointer(Pt{0.5, 0.5}, Pt{0.2, 0.2});
    state.setFrozen(Pt{0.3, 0.3});
    state.setBlank(true);
    state.setStatus("tracking");
    controller.label("Black screen");
    controller.flashNav(NavCommand::next);
    state.physics.step(1.0, QPointF(1, 1), QPointF(2, 2), false);

    controller.hide();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_FALSE(controller.screenID());
    EXPECT_FALSE(state.laser() || state.spot() || state.frozen() || state.label() || state.nav());
    EXPECT_FALSE(state.blank());
    EXPECT_EQ(state.status(), "idle");
    EXPECT_FALSE(state.animating());
    EXPECT_FALSE(state.physics.busy());

    // The timers left running find nothing to change.
    time.advanceMs(2000);
    EXPECT_FALSE(state.animating());
}

TEST_F(OverlayControllerTest, ShowingOnTheSameScreenKeepsThePanelAndAnotherScreenReplacesIt)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "runs with the two-screen offscreen configuration";

    controller.show(screens[0]);
    QQuickWindow *first = controller.panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(controller.screenID(), displayID(*screens[0]));
    EXPECT_EQ(first->geometry(), screens[0]->geometry());
    EXPECT_TRUE(first->isVisible());
    // Clicks must pass through to the slides and the keyboard focus must stay with the application
    // being presented.
    EXPECT_TRUE(first->flags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(first->flags() & Qt::WindowDoesNotAcceptFocus);

    controller.show(screens[0]);
    EXPECT_EQ(controller.panel(), first);

    // Set before the change of screen to show that replacing the panel, unlike hiding it, keeps
    // what the audience sees.
    state.setBlank(true);
    state.setFrozen(Pt{0.4, 0.4});
    controller.label("Spotlight locked");
    controller.flashNav(NavCommand::prev);
    controller.show(screens[1]);
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_EQ(controller.screenID(), displayID(*screens[1]));
    EXPECT_EQ(controller.panel()->geometry(), screens[1]->geometry());
    EXPECT_TRUE(state.blank());
    EXPECT_TRUE(state.frozen());
    EXPECT_TRUE(state.label());
    EXPECT_TRUE(state.nav());

    // With no screen given, the panel already there stays.
    controller.show(nullptr);
    EXPECT_NE(controller.panel(), nullptr);
}

TEST(OverlayControllerScreen, UsesTheApplicationsScreensAndTheirNumbers)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    FakeWindowList windows;
    EXPECT_EQ(OverlayController::screen("main", std::nullopt, windows), screens[0]);
    // A chosen screen is written as "id:" followed by its display number.
    const QString second = QStringLiteral("id:%1").arg(displayID(*screens[1]));
    EXPECT_EQ(OverlayController::screen(second, std::nullopt, windows), screens[1]);

    // A slideshow filling the external display.
    windows.windows = std::vector{OnScreenWindow{77, screens[1]->geometry()}};
    // "auto" follows the window of the given process, here 77 on the second screen. Process 78 has
    // no window in the list, so the first screen is used.
    EXPECT_EQ(OverlayController::screen("auto", 77, windows), screens[1]);
    EXPECT_EQ(OverlayController::screen("auto", 78, windows), screens[0]);
}

} // namespace
