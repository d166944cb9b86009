// The first start as a person meets it, on a real X display with a window
// manager: from empty records, pointer clicks (xdotool) through consent, the
// camera, the key step and a first practice fed with a recorded hand, then
// Home; closed and started again, the flow stays away and the consent stands.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "practice/PracticeModel.h"
#include "practice/support/PosePlayer.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

class FirstRunDesktop : public DesktopTest
{
};

TEST_F(FirstRunDesktop, FromEmptyRecordsThroughTheFlowToHomeAndNotAgain)
{
    ModelRig::Options empty;
    empty.storedConsent = false;
    ShellRig rig(empty);
    ASSERT_FALSE(rig.model().hasConsent());
    PosePlayer player(rig.rig().time);
    ASSERT_TRUE(player.ready());

    {
        bool ended = false;
        KorvaniApp app(rig.engine(), rig.model(), {false, [&] { ended = true; }});
        app.launch();
        QQuickWindow *window = app.windows().window();
        ASSERT_TRUE(window);
        EXPECT_FALSE(find(window, "nav-home") && find(window, "nav-home")->isVisible());

        click(waitForItem(window, "turnOnCamera"));
        ASSERT_TRUE(waitFor([&] { return rig.model().hasConsent(); }));
        EXPECT_TRUE(Store::consent().has_value());

        click(waitForItem(window, "continueToPractice"));
        QQuickItem *practice = waitForItem(window, "onboardingPractice");
        ASSERT_TRUE(waitFor([&] { return rig.model().practicing(); }));
        auto *pm = qvariant_cast<PracticeModel *>(practice->property("pm"));
        ASSERT_TRUE(pm);
        EXPECT_EQ(pm->tab(), PracticeTab::course);
        for (const char *phase : {"hello", "next"}) {
            player.play(phase, [&](const TrackerFrame &frame) {
                rig.model().handleFrame(frame);
                rig.settle();
            });
        }
        EXPECT_TRUE(pm->greeted());
        EXPECT_GE(pm->tut().slide, 2);

        click(waitForItem(window, "finishSetup"));
        ASSERT_TRUE(waitFor([&] { return !rig.model().inOnboarding(); }));
        waitForItem(window, "homePage");
        EXPECT_EQ(rig.model().property("page").toString(), "home");
        EXPECT_FALSE(rig.model().practicing());

        // Quit: with no tray, closing the window ends the program.
        ASSERT_TRUE(waitFor([&] { return window->isActive(); }));
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
        ASSERT_TRUE(waitFor([&] { return ended; }));
    }

    const QString given = Store::consent()->at;
    rig.relaunch();
    EXPECT_TRUE(rig.model().hasConsent());
    EXPECT_FALSE(rig.model().inOnboarding());
    // A new start has a QML engine of its own, holding the new model.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    KorvaniApp again(engine, rig.model(), {false, [] {}});
    again.launch();
    QQuickWindow *window = again.windows().window();
    waitForItem(window, "nav-home");
    EXPECT_FALSE(find(window, "onboardingView"));
    EXPECT_EQ(Store::consent()->at, given);
}

// Before consent nothing behind the first-run flow may run: a stored start
// page and the menu's chord for the Practice Zone leave the camera shut.
TEST_F(FirstRunDesktop, BeforeConsentThePracticeZoneBehindTheFlowOpensNoCamera)
{
    ModelRig::Options options;
    options.storedConsent = false;
    options.startPage = QStringLiteral("practice");
    ShellRig rig(options);
    KorvaniApp app(rig.engine(), rig.model(), {false, [] {}});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);
    waitForItem(window, "turnOnCamera");
    ASSERT_TRUE(waitFor([&] { return window->isActive(); }));

    // The chords of the Gesture Cheat Sheet and the Practice Zone are
    // unavailable before the setup: they change nothing. The sidebar's chord
    // after them, which works everywhere, says when they have been handled.
    QQuickItem *root = find(window, QStringLiteral("rootView"));
    ASSERT_TRUE(root);
    for (const char *keys : {"ctrl+2", "ctrl+1", "ctrl+super+s"})
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)}), 0);
    ASSERT_TRUE(waitFor([&] { return !root->property("sidebarShown").toBool(); }));
    EXPECT_EQ(rig.model().property("page").toString(), QStringLiteral("practice"));
    ASSERT_TRUE(waitForFrame(window));
    rig.settle();
    EXPECT_TRUE(rig.rig().camera->opened.isEmpty());
    const FakeSession *session = rig.rig().camera->session;
    EXPECT_TRUE(!session || session->log.isEmpty());
    EXPECT_FALSE(rig.model().practicing());
    EXPECT_FALSE(rig.model().cameraOn());
}

// On the practice step the chord for the Practice Zone makes no second,
// hidden practice: the step's own hello gate keeps getting the frames.
TEST_F(FirstRunDesktop, OnThePracticeStepThePracticeChordLeavesTheStepItsFrames)
{
    ModelRig::Options options;
    options.storedConsent = false;
    ShellRig rig(options);
    PosePlayer player(rig.rig().time);
    ASSERT_TRUE(player.ready());
    KorvaniApp app(rig.engine(), rig.model(), {false, [] {}});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);

    click(waitForItem(window, "turnOnCamera"));
    ASSERT_TRUE(waitFor([&] { return rig.model().hasConsent(); }));
    click(waitForItem(window, "continueToPractice"));
    QQuickItem *practice = waitForItem(window, "onboardingPractice");
    auto *pm = qvariant_cast<PracticeModel *>(practice->property("pm"));
    ASSERT_TRUE(pm);
    ASSERT_TRUE(waitFor([&] { return window->isActive(); }));

    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+1")}), 0);
    ASSERT_TRUE(waitFor([&] { return rig.model().property("page").toString() == "practice"; }));
    ASSERT_TRUE(waitForFrame(window));
    rig.settle();
    EXPECT_TRUE(rig.model().practicing());

    player.play("hello", [&](const TrackerFrame &frame) {
        rig.model().handleFrame(frame);
        rig.settle();
    });
    EXPECT_TRUE(pm->greeted());
}

} // namespace
