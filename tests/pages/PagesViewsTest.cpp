// The root view, sidebar, Gestures page and tray panel on a model built from
// fakes, drawn offscreen; clicks and keys go through Qt's own event path.

#include "pages/support/OffscreenView.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString page(ShellRig &rig)
{
    return rig.model().property("page").toString();
}

TEST(RootView, ShowsTheFirstRunFlowUntilConsentThenSidebarAndPage)
{
    ShellRig rig;
    rig.withdrawConsent();
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    EXPECT_TRUE(root.shown("onboardingView"));
    EXPECT_FALSE(root.shown("sidebar"));
    EXPECT_FALSE(root.shown("showSidebar"));

    root.click("turnOnCamera");
    EXPECT_TRUE(rig.model().hasConsent());
    root.click("continueToPractice");
    root.click("finishSetup");
    EXPECT_FALSE(root.shown("onboardingView"));
    EXPECT_TRUE(root.shown("sidebar"));
    EXPECT_EQ(page(rig), "home");
}

TEST(RootView, SwitchesPagesAtOnceAndHidesTheSidebarByItsChord)
{
    ShellRig rig;
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    EXPECT_TRUE(root.shown("homePage"));

    // From outside the window, as a menu command or the tray panel does.
    rig.show("gestures");
    EXPECT_TRUE(root.shown("gesturesPage"));
    root.click("nav-privacy");
    EXPECT_EQ(page(rig), "privacy");
    EXPECT_TRUE(root.shown("privacyPage"));

    // Each change slides the sidebar for 0.2 s; wait for the slide to end.
    const auto sidebarGone = [&] { return !root.shown("sidebar") && root.shown("pageArea")->x() == 0; };
    QTest::keyClick(root.scene->window(), Qt::Key_S, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(sidebarGone));
    root.click("showSidebar");
    EXPECT_TRUE(QTest::qWaitFor([&] { return root.shown("sidebar") && root.shown("pageArea")->x() == 253; }));
    EXPECT_FALSE(root.shown("showSidebar"));
    root.click("hideSidebar");
    EXPECT_TRUE(QTest::qWaitFor(sidebarGone));
}

TEST(PracticeView, PractisesOnlyWhileOnScreen)
{
    ShellRig rig;
    QString error;
    auto scene = QuickScene::load(R"(
import QtQuick
import Korvani.Practice
Item {
    width: 1180; height: 780
    visible: false
    PracticeView { anchors.fill: parent }
})",
                                  {1180, 780}, &error);
    ASSERT_TRUE(scene) << error.toStdString();
    rig.settle();
    EXPECT_FALSE(rig.model().practicing());
    EXPECT_TRUE(rig.rig().camera->opened.isEmpty());

    scene->root()->setVisible(true);
    rig.settle();
    EXPECT_TRUE(rig.model().practicing());
    EXPECT_TRUE(bool(rig.model().practiceSink));

    scene->root()->setVisible(false);
    rig.settle();
    EXPECT_FALSE(rig.model().practicing());
    EXPECT_FALSE(bool(rig.model().practiceSink));
}

TEST(Sidebar, StartStopAndFooterFollowThePresentingState)
{
    ShellRig rig;
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    QQuickItem *state = root.shown("stateText");
    ASSERT_TRUE(state);
    EXPECT_EQ(QQmlProperty::read(state, "text").toString(), "Ready");
    root.click("startStop");
    rig.settle();
    EXPECT_TRUE(rig.model().running());
    EXPECT_EQ(QQmlProperty::read(root.shown("startStop"), "text").toString(), "Stop presenting");
    rig.model().togglePause();
    EXPECT_EQ(QQmlProperty::read(root.shown("stateText"), "text").toString(), "Paused");
    root.click("startStop");
    EXPECT_FALSE(rig.model().running());
    EXPECT_TRUE(root.shown("recentsEmpty"));
}

TEST(GesturesView, PracticeButtonOpensTheCourseAndTheNoticeFollowsSwipes)
{
    ShellRig rig;
    rig.model().setProperty("practiceTab", QStringLiteral("check"));
    OffscreenView view("GesturesView", {1000, 1400});
    ASSERT_TRUE(view.scene);
    EXPECT_FALSE(view.shown("swipeNotice"));
    rig.setSwipes(true);
    EXPECT_TRUE(view.shown("swipeNotice"));

    std::vector<QString> order;
    QObject::connect(&rig.model(), &AppModel::practiceTabChanged, [&] { order.push_back("tab"); });
    QObject::connect(&rig.model(), &AppModel::pageChanged, [&] { order.push_back("page"); });
    view.click("practiceNow");
    EXPECT_EQ(order, (std::vector<QString>{"tab", "page"}));
    EXPECT_EQ(rig.model().property("practiceTab").toString(), "course");
    EXPECT_EQ(page(rig), "practice");
}

TEST(MenuBarPanel, WithoutConsentShowsOnlyTheWayToSetUp)
{
    ShellRig rig;
    rig.refuseStart(); // a message is set
    rig.withdrawConsent();
    OffscreenView panel("MenuBarPanel", {330, 700});
    ASSERT_TRUE(panel.scene);
    EXPECT_TRUE(panel.shown("setUp"));
    EXPECT_FALSE(panel.shown("statusBlock"));
    EXPECT_FALSE(panel.shown("panelNotice"));
}

TEST(MenuBarPanel, SetsLaserAndSensitivityThroughTheSettings)
{
    ShellRig rig;
    OffscreenView panel("MenuBarPanel", {330, 700});
    ASSERT_TRUE(panel.scene);
    panel.click("swatch-#2fbf5b");
    EXPECT_EQ(rig.model().settings().laserColor, "#2fbf5b");

    KorvaniSettings top = rig.model().settings();
    top.sensitivity = 5;
    rig.model().setSettings(top);
    EXPECT_FALSE(QQmlProperty::read(panel.shown("sensitivityUp"), "enabled").toBool());
    panel.click("sensitivityDown");
    EXPECT_EQ(rig.model().settings().sensitivity, 4);
}

TEST(MenuBarPanel, RunningShowsReadoutsAndPause)
{
    ShellRig rig;
    OffscreenView panel("MenuBarPanel", {330, 800});
    ASSERT_TRUE(panel.scene);
    EXPECT_FALSE(panel.shown("readouts"));
    panel.click("panelStartStop");
    rig.settle();
    EXPECT_TRUE(panel.shown("readouts"));
    panel.click("panelPause");
    EXPECT_TRUE(rig.model().paused());
    EXPECT_EQ(QQmlProperty::read(panel.shown("panelPause"), "text").toString(), "Resume gestures");
}

} // namespace
