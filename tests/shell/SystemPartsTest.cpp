#include "core/AppModel.h"
#include "core/HotKeys.h"
#include "core/overlay/OverlayController.h"
#include "core/slides/SlideController.h"
#include "core/store/Store.h"
#include "shell/SystemParts.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

// The real system as the composition root builds it, on the offscreen
// platform: there is no X display.

// No application is in front and key presses may not be posted, which the
// result says.
TEST(SlideControllerOffscreen, reportsThatKeysMayNotBePosted)
{
    SystemParts system;
    SlideController controller(system.slideServices());
    EXPECT_FALSE(controller.canPressKeys());
    EXPECT_EQ(controller.target(), std::nullopt);
    std::optional<NavResult> result;
    controller.perform(NavCommand::next, {}, [&](NavResult r) { result = r; });
    EXPECT_EQ(result, (NavResult{false, "the app in front", "key press",
                                 "Korvani can press keys only in an X11 session (XTEST is missing here)."}));
}

// Nothing is grabbed and nothing breaks.
TEST(HotKeysOffscreen, registeringTheDefaultsDoesNothing)
{
    SystemParts system;
    HotKeys hotKeys(system.hotKeyGrabber());
    int fired = 0;
    hotKeys.registerDefaultKeys([&] { ++fired; }, [&] { ++fired; });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fired, 0);
}

// The overlay's panel is made by the process's one QML engine, the one the
// main window loads into.
TEST(SystemParts, theOverlayUsesTheProcessQmlEngine)
{
    SystemParts system;
    OverlayController overlay(system.qmlEngine(), system.timers());
    overlay.show(QGuiApplication::primaryScreen());
    auto *view = qobject_cast<QQuickView *>(overlay.panel());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->engine(), &system.qmlEngine());
    EXPECT_NE(view->rootObject(), nullptr) << "the overlay view loads";
}

// The whole model on the system's parts: it comes up idle, sees that keys may
// not be posted here, and goes down with its threads.
TEST(AppModelOffscreen, isBuiltFromTheSystemsParts)
{
    QTemporaryDir dir;
    Store::useFolderForTesting(dir.filePath(QStringLiteral("store")));
    {
        SystemParts system;
        AppModel model(system.appModelParts());
        EXPECT_FALSE(model.running());
        EXPECT_FALSE(model.canPressKeys());
        model.beginPractice();
        model.endPractice();
    }
    Store::useFolderForTesting({});
}
