// The root view, sidebar, Gestures page and tray panel on a model built from
// fakes, drawn offscreen; clicks and keys go through Qt's own event path.

#include "pages/support/OffscreenView.h"
#include "pages/support/ShownTexts.h"

#include "pages/Chords.h"
#include "shell/MainWindowHost.h"
#include "core/slides/SlideFakes.h"
#include "core/store/Store.h"
#include "support/ReadingOrder.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Read through the property system by name, the way QML sees it.
QString page(ShellRig &rig)
{
    return rig.model().property("page").toString();
}

// Walks the whole first run by clicking, since each button appears only after the step before it.
TEST(RootView, ShowsTheFirstRunFlowUntilConsentThenSidebarAndPage)
{
    ShellRig rig;
    // Consent is withdrawn before the view loads, so the very first state shown is the setup and
    // not a page that is then replaced.
    rig.withdrawConsent();
    OffscreenView root("RootView", {1180, 780});
    // Every later line uses the scene, so the test ends here if the QML did not load.
    ASSERT_TRUE(root.scene);
    EXPECT_TRUE(root.shown("onboardingView"));
    EXPECT_FALSE(root.shown("sidebar"));
    EXPECT_FALSE(root.shown("showSidebar"));

    root.click("turnOnCamera");
    // Consent counts from the first button on, while the setup stays open for two more steps.
    EXPECT_TRUE(rig.model().hasConsent());
    root.click("continueToPractice");
    root.click("finishSetup");
    EXPECT_FALSE(root.shown("onboardingView"));
    EXPECT_TRUE(root.shown("sidebar"));
    EXPECT_EQ(page(rig), "home");
}

// Page changes are checked right after the call, without waiting, while the sidebar's slide needs
// a wait.
TEST(RootView, SwitchesPagesAtOnceAndHidesTheSidebarByItsChord)
{
    ShellRig rig;
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    EXPECT_TRUE(root.shown("homePage"));

    // From outside the window, as a menu command or the tray panel does.
    rig.show("gestures");
    // Nothing settles or waits between the change and this check: the switch has no transition.
    EXPECT_TRUE(root.shown("gesturesPage"));
    root.click("nav-privacy");
    EXPECT_EQ(page(rig), "privacy");
    EXPECT_TRUE(root.shown("privacyPage"));

    // Each change slides the sidebar for 0.2 s; wait for the slide to end.
    const auto sidebarGone = [&] { return !root.shown("sidebar") && root.shown("pageArea")->x() == 0; };
    // Sent to the window rather than to an item, so the shortcut must work without a particular
    // item being focused.
    QTest::keyClick(root.scene->window(), Qt::Key_S, Qt::MetaModifier | Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor(sidebarGone));
    root.click("showSidebar");
    // The page area starts at 253, one past the sidebar's 252 points. Both conditions are awaited
    // together, because the sidebar is already visible while it still slides.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root.shown("sidebar") && root.shown("pageArea")->x() == 253; }));
    // The button that brings the sidebar back must not remain next to it once it is open.
    EXPECT_FALSE(root.shown("showSidebar"));
    root.click("hideSidebar");
    EXPECT_TRUE(QTest::qWaitFor(sidebarGone));
}

// Practice, and with it the camera, follows whether the view can be seen. Three ways of being
// unseen are covered: an invisible parent, a minimised window and a hidden one.
TEST(PracticeView, PractisesOnlyWhileOnScreen)
{
    ShellRig rig;
    QString error;
    // The view is loaded under an invisible parent, so creating it alone must not start practice.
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
    // The fake camera records what was opened; an empty record proves that it was never touched,
    // not just that it is off by now.
    EXPECT_TRUE(rig.rig().camera->opened.isEmpty());

    scene->root()->setVisible(true);
    rig.settle();
    EXPECT_TRUE(rig.model().practicing());
    // The sink is a callable that is set only during practice, and its truth value tells whether
    // it is there.
    EXPECT_TRUE(bool(rig.model().practiceSink));

    // A window minimised or hidden to the tray shows nothing: the camera
    // stops, and starts again when the page is seen again.
    const std::pair<const char *, std::function<void(QWindow &)>> aways[] = {
        {"minimised", [](QWindow &window) { window.showMinimized(); }},
        {"hidden", [](QWindow &window) { window.hide(); }},
    };
    // Both ways run one after the other on the same window, so the second also starts from a
    // practice that was resumed.
    for (const auto &[how, away] : aways) {
        rig.settle();
        // Without the camera on at this point, the checks for it stopping would pass for the wrong
        // reason.
        ASSERT_TRUE(rig.model().cameraOn()) << how;
        away(*scene->window());
        rig.settle();
        rig.settle();
        EXPECT_FALSE(rig.model().practicing()) << how;
        EXPECT_FALSE(rig.model().cameraOn()) << how;
        // showNormal undoes both ways of going away, so the loop needs no separate way back.
        scene->window()->showNormal();
        rig.settle();
        rig.settle();
        EXPECT_TRUE(rig.model().practicing()) << how;
        EXPECT_TRUE(rig.model().cameraOn()) << how;
    }

    // Here the window stays open and only the item disappears, as when another page is shown. The
    // sink must go as well, not only the flag.
    scene->root()->setVisible(false);
    rig.settle();
    EXPECT_FALSE(rig.model().practicing());
    EXPECT_FALSE(bool(rig.model().practiceSink));
}

// Drives one run from start through pause to stop with the sidebar's single button, whose action
// depends on the current state.
TEST(Sidebar, StartStopAndFooterFollowThePresentingState)
{
    ShellRig rig;
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    QQuickItem *state = root.shown("stateText");
    ASSERT_TRUE(state);
    EXPECT_EQ(QQmlProperty::read(state, "text").toString(), "Ready");
    root.click("startStop");
    // Starting takes effect only after pending work has run, whereas pausing and stopping below
    // are checked at once.
    rig.settle();
    EXPECT_TRUE(rig.model().running());
    // The button is looked up again after the change, so the check also requires it to be still
    // visible.
    EXPECT_EQ(QQmlProperty::read(root.shown("startStop"), "text").toString(), "Stop presenting");
    rig.model().togglePause();
    EXPECT_EQ(QQmlProperty::read(root.shown("stateText"), "text").toString(), "Paused");
    root.click("startStop");
    EXPECT_FALSE(rig.model().running());
    // The run that was just stopped leaves no entry in the recents.
    EXPECT_TRUE(root.shown("recentsEmpty"));
}

// The window's menu bar comes on top of the pages' area: the smallest window
// still leaves the pages 940 × 640, the default one 1180 × 780.
TEST(MainWindow, MenuBarLeavesThePagesTheirFullArea)
{
    ShellRig rig;
    MainWindowHost host(rig.engine(), QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
    ASSERT_TRUE(host.open());
    QQuickWindow *window = host.window();
    // Taken before the first resize, so that it is the size the window chose for itself.
    const QSize opened = window->size();
    // Resizes the window and measures what is left for the root view below the menu bar.
    const auto pagesArea = [&](QSize windowSize) {
        window->resize(windowSize);
        // The new size reaches the content only when the events are handled; without this the old
        // size would be measured.
        QCoreApplication::processEvents();
        QQuickItem *root = ShellRig::findIn(window->contentItem(), QStringLiteral("rootView"));
        // A missing root view gives an invalid size, so the comparison fails with a message
        // instead of dereferencing null.
        return root ? root->size().toSize() : QSize();
    };
    EXPECT_EQ(pagesArea(opened), QSize(1180, 780));
    // The window's own minimum must therefore be taller than 640 by the height of the menu bar.
    EXPECT_EQ(pagesArea(window->minimumSize()), QSize(940, 640));
    window->close();
}

// The Presentation menu offers only what can happen: nothing to start,
// practise or look up before the first-run setup, no start while practising.
TEST(MainWindow, PresentationMenuOffersOnlyWhatCanHappen)
{
    const struct
    {
        const char *state;
        // Runs before the window is opened, so the menu is checked in the state it starts with,
        // not after a change.
        std::function<void(ShellRig &)> enter;
        bool start, practice, gestures;
    } cases[] = {
        {"set up", [](ShellRig &) {}, true, true, true},
        {"before setup", [](ShellRig &rig) { rig.withdrawConsent(); }, false, false, false},
        {"practising", [](ShellRig &rig) { rig.model().beginPractice(); }, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        // A new rig for each case keeps consent or practice from leaking into the next one.
        ShellRig rig;
        c.enter(rig);
        MainWindowHost host(rig.engine(), QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
        ASSERT_TRUE(host.open());
        QQuickWindow *window = host.window();
        // A menu item that is missing is reported by name and then counts as disabled; the
        // explicit check keeps it from passing unnoticed where false is expected.
        const auto enabled = [&](const char *name) {
            // Menu entries are found through the QObject tree, as they need not be among the
            // visible items while the menu is closed.
            QObject *item = window->findChild<QObject *>(QLatin1String(name));
            EXPECT_TRUE(item) << name;
            return item && item->property("enabled").toBool();
        };
        EXPECT_EQ(enabled("menuStartStop"), c.start);
        EXPECT_EQ(enabled("menuPractice"), c.practice);
        EXPECT_EQ(enabled("menuGestures"), c.gestures);
        window->close();
    }
}

// In the Practice Zone presenting cannot start: the sidebar says so instead
// of offering Start and its chord.
TEST(Sidebar, WhilePractisingStartIsUnavailableAndSaysWhy)
{
    ShellRig rig;
    rig.model().beginPractice();
    // Running is reported although nobody presents, so this tests that practice takes precedence:
    // the state must not turn into "Presenting".
    rig.model().handleRunning(true); // the practice camera is on
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    EXPECT_EQ(root.text("stateText"), "Practising");
    QQuickItem *start = root.shown("startStop");
    ASSERT_TRUE(start);
    // isEnabled is the effective state, so a disabled parent would count too.
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(root.text("startHint"), "Leave practice first");

    // Ending practice alone must bring everything back; the test neither stops the camera nor
    // settles in between.
    rig.model().endPractice();
    EXPECT_EQ(root.text("stateText"), "Ready");
    EXPECT_TRUE(root.shown("startStop")->isEnabled());
    // The expected hint comes from the same function as the shown one, so this checks which chord
    // is named, not its spelling.
    EXPECT_EQ(root.text("startHint"), Chords::text(Chords::toggle()));
}

// The start/stop hot key pressed during the first run says why nothing
// starts, under the consent button.
TEST(RootView, TheHotKeyBeforeSetupSaysToFinishItFirst)
{
    ShellRig rig;
    rig.withdrawConsent();
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    // The note must be absent first, or its later presence would not show that the key caused it.
    EXPECT_FALSE(root.shown("cameraNote"));
    // Goes through the fake's hot key path, as a press from outside the window would, and not
    // through a click.
    rig.rig().pressHotKey(HotKeys::toggleId);
    EXPECT_EQ(root.text("cameraNote"), "Finish the one-minute setup first.");
    EXPECT_FALSE(rig.model().running());
}

// The sidebar's footer reads whole in its 252 points, and a long list of
// recent presentations shows its scroll bar.
TEST(Sidebar, FooterReadsWholeAndLongRecentsShowTheirScrollBar)
{
    ShellRig rig;
    // Enough entries to overflow the list at the window size used here.
    rig.addRecents(30);
    OffscreenView root("RootView", {940, 640});
    ASSERT_TRUE(root.scene);

    QQuickItem *bar = root.shown("recentsScrollBar");
    ASSERT_TRUE(bar) << "no scroll bar beside the recents";
    // The size of a scroll bar is the visible share of the content, so anything below 1 means
    // there is more to scroll to.
    EXPECT_LT(bar->property("size").toDouble(), 1.0);
    EXPECT_GT(bar->height(), 100);

    // The order matters: the first pass reads the idle footer, and only the second starts
    // presenting, in the same view.
    for (const bool cameraOn : {false, true}) {
        SCOPED_TRACE(cameraOn);
        if (cameraOn)
            rig.present(false);
        QQuickItem *line = root.shown("cameraLine");
        ASSERT_TRUE(line);
        // An empty line is never truncated, so it is ruled out before the check below.
        EXPECT_EQ(line->property("text").toString().isEmpty(), false);
        // Text reports truncated when it had to be elided, which is how a sentence too long for
        // the sidebar shows up.
        EXPECT_FALSE(line->property("truncated").toBool()) << line->property("text").toString().toStdString();
    }
}

// Where a sentence is true only on another desktop, the page says what is
// true here.
TEST(LinuxTexts, PagesSayWhatIsTrueHere)
{
    const struct
    {
        const char *where;
        // Gets the view as well as the rig, because a setup step can be reached only by clicking.
        std::function<void(ShellRig &, OffscreenView &)> open;
        // Parts of sentences: one is found if a single text item contains it whole. A sentence
        // split over two items would not match.
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"Home", [](ShellRig &rig, OffscreenView &) { rig.show(QStringLiteral("home")); },
         {QStringLiteral("Point. The slide moves. In LibreOffice, Google Slides, PDFs, anywhere."),
          QStringLiteral("LibreOffice Impress \u00B7 Google Slides \u00B7 PowerPoint on the web \u00B7 Canva \u00B7 "
                         "Pitch \u00B7 PDFs \u00B7 any app that moves on the arrow keys")},
         {QStringLiteral("Keynote"), QStringLiteral("Preview")}},
        {"Settings", [](ShellRig &rig, OffscreenView &) { rig.show(QStringLiteral("settings")); },
         {QStringLiteral("Here Korvani changes slides by key press in every app.")},
         {QStringLiteral("controlled directly"), QStringLiteral("Asked the first time")}},
        {"setup step 2",
         [](ShellRig &rig, OffscreenView &view) {
             // Consent is withdrawn with the view already open, so the root view has to change to
             // the setup by itself before the click finds its button.
             rig.withdrawConsent();
             view.click(QStringLiteral("turnOnCamera"));
         },
         {QStringLiteral("Korvani presses keys through the X server (XTEST); there is nothing to allow."),
          QStringLiteral("Here Korvani changes slides by key press in every app.")},
         {QStringLiteral("calls this permission"), QStringLiteral("asks for that"),
          QStringLiteral("controlled directly")}},
        {"setup step 2 without XTEST",
         [](ShellRig &rig, OffscreenView &view) {
             rig.withdrawConsent();
             // The fake is changed first and the model told to look again afterwards; in the
             // opposite order the model would keep the earlier answer.
             rig.rig().keys->allowed = false;
             rig.model().refreshPermissions();
             view.click(QStringLiteral("turnOnCamera"));
         },
         {QStringLiteral("Korvani cannot press keys here: this X11 session has no XTEST extension.")},
         {QStringLiteral("nothing to allow")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        ShellRig rig;
        OffscreenView view("RootView", {1180, 780});
        ASSERT_TRUE(view.scene);
        c.open(rig, view);
        // Drawing a frame first lets the items be laid out before their texts are collected.
        view.scene->grab();
        const QStringList texts = shownTexts(view.scene->root());
        for (const QString &fragment : c.shown) {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const QString &text) { return text.contains(fragment); }))
                    << fragment.toStdString();
        }
        // Guards against both versions of a sentence appearing together, which the check for the
        // right one alone would miss.
        for (const QString &fragment : c.absent) {
            for (const QString &text : texts)
                EXPECT_FALSE(text.contains(fragment)) << text.toStdString();
        }
    }
}

// With both global hot keys held by another program, no view offers them as
// a way to do something: no key caps, and a chord is named only to say it is
// taken.
TEST(Views, ATakenHotKeyIsPromisedNowhere)
{
    // The chords as they are written for the user, taken from Chords, so the test follows a change
    // of keys.
    const QString chords[] = {Chords::text(Chords::toggle()), Chords::text(Chords::pause())};
    const struct
    {
        const char *view;
        // May be empty for views that need no preparation, which is why it is tested before the
        // call: calling an empty std::function throws.
        std::function<void(ShellRig &)> enter;
        bool notice; // the view tells which keys are taken
    } cases[] = {
        {"GesturesView", {}, true},
        {"SettingsView", {}, true},
        {"MenuBarPanel", {}, true},
        {"PrivacyView", {}, false},
        {"RootView", [](ShellRig &rig) { rig.show(QStringLiteral("home")); }, true},
        {"OnboardingView", [](ShellRig &rig) { rig.withdrawConsent(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        ShellRig rig;
        // The keys are taken before the view exists, so not even its first state may promise them.
        rig.holdHotKeysElsewhere();
        if (c.enter)
            c.enter(rig);
        OffscreenView view(c.view, {1180, 1600});
        ASSERT_TRUE(view.scene);
        const QStringList texts = shownTexts(view.scene->root());
        bool told = false;
        for (const QString &text : texts) {
            // Compared for equality, as a key cap is a text of its own such as "Shift" or "G".
            // Searching inside texts would hit that letter in ordinary words.
            for (const QString &keyCap : Chords::keys(Chords::toggle()) + Chords::keys(Chords::pause()))
                EXPECT_NE(text, keyCap);
            for (const QString &chord : chords) {
                if (text.contains(chord)) {
                    // Naming the chord is allowed, provided the same text item also says that it
                    // is taken.
                    EXPECT_TRUE(text.contains(QStringLiteral("taken"))) << text.toStdString();
                    told = true;
                }
            }
        }
        // Works both ways: a view that should tell must name a chord, and one that should not must
        // stay silent.
        EXPECT_EQ(told, c.notice) << texts.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(GesturesView, PracticeButtonOpensTheCourseAndTheNoticeFollowsSwipes)
{
    ShellRig rig;
    // Starts on another tab, so that the click really changes it. With "course" already set there
    // might be no change to record.
    rig.model().setProperty("practiceTab", QStringLiteral("check"));
    OffscreenView view("GesturesView", {1000, 1400});
    ASSERT_TRUE(view.scene);
    EXPECT_FALSE(view.shown("swipeNotice"));
    rig.setSwipes(true);
    EXPECT_TRUE(view.shown("swipeNotice"));

    // Records the order of the two signals. The tab has to be set before the page changes, so that
    // the practice page opens on the course instead of on the tab used last.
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
    // The message is set first, so that the missing notice below is due to the missing consent and
    // not to there being nothing to say.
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
    // A swatch carries its colour in its object name, so the name has to match one of the laser
    // colours exactly.
    panel.click("swatch-#2fbf5b");
    EXPECT_EQ(rig.model().settings().laserColor, "#2fbf5b");

    // Settings are copied, changed and set as a whole, so the other values stay as they were.
    KorvaniSettings top = rig.model().settings();
    top.sensitivity = 5;
    rig.model().setSettings(top);
    // 5 is the top of the range: the step up is disabled there, while the step down still leads to
    // 4.
    EXPECT_FALSE(QQmlProperty::read(panel.shown("sensitivityUp"), "enabled").toBool());
    panel.click("sensitivityDown");
    EXPECT_EQ(rig.model().settings().sensitivity, 4);
}

// Checks real geometry, so a change of spacing, padding or frame width in the panel can make it
// fail.
TEST(MenuBarPanel, TheSensitivityStepsAreTargetsOf24WhoseFocusFramesKeepClearOfTheOther)
{
    ShellRig rig;
    OffscreenView panel("MenuBarPanel", {330, 700});
    ASSERT_TRUE(panel.scene);
    const char *steps[] = {"sensitivityDown", "sensitivityUp"};
    QRectF placed[2];
    QRectF framed[2];
    for (int i = 0; i < 2; ++i) {
        QQuickItem *step = panel.shown(QLatin1String(steps[i]));
        ASSERT_TRUE(step) << steps[i];
        // Mapped to scene coordinates, because the two steps may have different parents and their
        // own positions could not be compared.
        placed[i] = step->mapRectToScene(QRectF(0, 0, step->width(), step->height()));
        EXPECT_GE(placed[i].width(), 24) << steps[i];
        EXPECT_GE(placed[i].height(), 24) << steps[i];
        EXPECT_TRUE(QRectF(0, 0, 330, 700).contains(placed[i])) << steps[i] << " leaves the panel";
        const auto *frame = step->findChild<QQuickItem *>(QStringLiteral("focusFrame"));
        ASSERT_TRUE(frame) << steps[i];
        framed[i] = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    }
    // QRectF does not count touching edges as intersecting, so the steps may lie directly side by
    // side.
    EXPECT_FALSE(placed[0].intersects(placed[1]));
    // Only a frame over the other step's target is forbidden; the two frames may overlap each
    // other, as one item has the focus at a time.
    EXPECT_FALSE(framed[0].intersects(placed[1])) << "the frame of one step covers the other";
    EXPECT_FALSE(framed[1].intersects(placed[0])) << "the frame of one step covers the other";
}

TEST(MenuBarPanel, RunningShowsReadoutsAndPause)
{
    ShellRig rig;
    OffscreenView panel("MenuBarPanel", {330, 800});
    ASSERT_TRUE(panel.scene);
    EXPECT_FALSE(panel.shown("readouts"));
    panel.click("panelStartStop");
    // As with the sidebar's button, the start is complete only after pending work has run.
    rig.settle();
    EXPECT_TRUE(panel.shown("readouts"));
    panel.click("panelPause");
    EXPECT_TRUE(rig.model().paused());
    // The button keeps its object name and changes only its text, so the same name finds it in
    // both states.
    EXPECT_EQ(QQmlProperty::read(panel.shown("panelPause"), "text").toString(), "Resume gestures");
}

// Every text item at or below `item` whose text holds `needle`, with whether
// it shows that text as it is (no markup read from it).
void textsHolding(QQuickItem *item, const QString &needle, std::vector<std::pair<QString, bool>> &found)
{
    // Text.PlainText is 0.
    if (item->inherits("QQuickText") && item->property("text").toString().contains(needle))
        found.emplace_back(item->objectName(), item->property("textFormat").toInt() == 0);
    // Follows the visual tree and does not look at visibility, so hidden items are reported as
    // well.
    for (QQuickItem *child : item->childItems())
        textsHolding(child, needle, found);
}

// A stored gesture count shows as the number stored, also past what an int
// holds.
TEST(Sidebar, RecentsShowTheirStoredGestureCounts)
{
    ShellRig rig;
    // Chosen around the limits: the largest 32-bit int, the first value past it, 4294967301 = 2^32
    // + 5, which would shrink to 5 if cut to 32 bits, and the largest count allowed.
    const qint64 counts[] = {2147483647, 2147483648, 4294967301, RecentSession::maxGestures};
    std::vector<RecentSession> recents;
    for (const qint64 count : counts) {
        RecentSession session;
        session.app = QStringLiteral("Deck");
        session.startedAt = QDateTime::currentDateTime().addSecs(-600);
        session.gestures = count;
        recents.push_back(session);
    }
    // Written to the store and read back by the relaunch, so the counts pass through saving and
    // loading as well as display.
    ASSERT_TRUE(Store::setRecents(recents));
    rig.relaunch();
    OffscreenView root("RootView", {1180, 780});
    ASSERT_TRUE(root.scene);
    const QStringList shown = shownTexts(root.scene->root());
    for (const qint64 count : counts) {
        // The separator before the number makes the match exact: without it, the end of a longer
        // number would do as well.
        const QString line = QStringLiteral(" \u00B7 %1 gestures").arg(count);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString &t) { return t.endsWith(line); }))
            << count << " in " << shown.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(Views, NamesFromOtherProgramsShowAsTheTextTheyAre)
{
    // A window class, camera name and the like may hold anything; read as
    // markup it becomes a link, bold text or an image fetched from the net.
    const QString hostile = QStringLiteral("<img src=\"http://127.0.0.1:9/p.png\"><a href=\"x\">Click</a><b>BOLD</b>");
    ShellRig rig;
    RecentSession earlier;
    earlier.id = QUuid::createUuid();
    earlier.app = hostile;
    earlier.startedAt = QDateTime::currentDateTime().addSecs(-600);
    earlier.gestures = 5;
    // The recents are stored before the relaunch, which is when the model reads them.
    Store::setRecents({earlier});
    rig.relaunch();
    rig.rig().camera->deviceList = {{QStringLiteral("/dev/video0"), hostile, true}};
    // The list of the fake is only data; this call tells the model that it has changed.
    rig.rig().camerasChanged();
    rig.rig().present(otherApp(QStringLiteral("evil"), hostile));
    rig.present(false);
    // Confirms that the name reached the model unaltered, so that the views are really given the
    // markup.
    ASSERT_EQ(rig.model().live().targetApp, hostile);
    ASSERT_TRUE(rig.model().running());

    const struct
    {
        const char *view;
        QSize size;
        // A minimum of finds keeps the test from passing just because a view shows the name
        // nowhere.
        size_t atLeast;
    } views[] = {
        {"RootView", {1180, 780}, 2}, // the recents row and "Presenting to"
        {"MenuBarPanel", {330, 800}, 1},
    };
    for (const auto &v : views) {
        OffscreenView view(v.view, v.size);
        ASSERT_TRUE(view.scene);
        std::vector<std::pair<QString, bool>> found;
        textsHolding(view.scene->root(), hostile, found);
        EXPECT_GE(found.size(), v.atLeast) << v.view;
        // The pair holds the item's object name, for the message, and whether its format is plain
        // text.
        for (const auto &[name, plain] : found)
            EXPECT_TRUE(plain) << v.view << ": " << name.toStdString() << " reads markup";
    }
    rig.show("settings");
    OffscreenView settings("RootView", {1180, 780});
    std::vector<std::pair<QString, bool>> found;
    textsHolding(settings.scene->root(), hostile, found);
    for (const auto &[name, plain] : found)
        EXPECT_TRUE(plain) << "settings: " << name.toStdString() << " reads markup";

    // The design system's texts are plain unless a view asks for markup:
    // warnings and messages that embed a name, captions and headlines.
    for (const char *component : {"Notice", "MonoLabel", "Headline"}) {
        QString error;
        // The component is written as QML source with the name in a string literal, so the quotes
        // in the name are escaped; otherwise they would end the literal and the source would not
        // load.
        const auto scene = QuickScene::load(QByteArrayLiteral("import QtQuick\nimport Korvani.Design\n") + component
                                                + QByteArrayLiteral(" { text: \"") + hostile.toUtf8().replace('"', "\\\"")
                                                + QByteArrayLiteral(" did not come to the front\" }"),
                                            {400, 200}, &error);
        ASSERT_TRUE(scene) << component << error.toStdString();
        std::vector<std::pair<QString, bool>> texts;
        textsHolding(scene->root(), hostile, texts);
        // An empty result would skip the loop below and prove nothing.
        ASSERT_FALSE(texts.empty()) << component;
        for (const auto &[name, plain] : texts)
            EXPECT_TRUE(plain) << component << " reads markup";
    }
}

// Every text at or below `item` that holds `needle`, with its font.
void fontedTextsHolding(QQuickItem *item, const QString &needle, std::vector<std::pair<QString, QFont>> &found)
{
    // Keeps the whole text and its font, since the order in which characters are laid out is
    // worked out from both.
    if (item->inherits("QQuickText") && item->property("text").toString().contains(needle))
        found.emplace_back(item->property("text").toString(), item->property("font").value<QFont>());
    for (QQuickItem *child : item->childItems())
        fontedTextsHolding(child, needle, found);
}

bool isBidiControl(QChar c)
{
    // The first range holds the embeddings, overrides and their pop, the second the isolates and
    // theirs. Direction marks such as U+200E are not included.
    return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
}

// A name that turns the text after it around (RIGHT-TO-LEFT OVERRIDE), as an
// application, a recent presentation and a camera: wherever it shows, the
// words of ours around it read in their order.
TEST(Views, ANameWithDirectionControlsLeavesTheTextAroundItInOrder)
{
    // The search uses the letters alone, because a view may put controls of its own around the
    // name.
    const QString core = QStringLiteral("evil");
    // The override is never closed within the name, so its effect runs on into whatever follows
    // unless the view contains it.
    const QString hostile = QChar(0x202E) + core;
    ShellRig rig;
    RecentSession earlier;
    earlier.id = QUuid::createUuid();
    earlier.app = hostile;
    earlier.startedAt = QDateTime::currentDateTime().addSecs(-600);
    earlier.gestures = 5;
    Store::setRecents({earlier});
    rig.relaunch();
    rig.rig().camera->deviceList = {{QStringLiteral("/dev/video0"), QStringLiteral("Laptop camera"), true},
                                    {QStringLiteral("/dev/video2"), hostile, false}};
    rig.rig().camerasChanged();
    rig.rig().present(otherApp(QStringLiteral("evil"), hostile));
    rig.present(false);
    // A slide moved: the readout names the app and how the key went.
    rig.setSwipes(true);
    // The swipe must come after presenting has started and swipes are on, as it is what fills in
    // the way the key went.
    rig.swipe();
    rig.settle();
    ASSERT_EQ(rig.model().live().targetApp, hostile);
    // Makes sure that the readout has something to say after the name, which is the text at risk.
    ASSERT_EQ(rig.model().live().via, QStringLiteral("key press"));

    bool followedByOurs = false;
    for (const auto &[view, size] : {std::pair("RootView", QSize(1180, 780)), std::pair("MenuBarPanel", QSize(330, 800))}) {
        OffscreenView shown(view, size);
        ASSERT_TRUE(shown.scene);
        std::vector<std::pair<QString, QFont>> found;
        fontedTextsHolding(shown.scene->root(), core, found);
        EXPECT_FALSE(found.empty()) << view << " shows the name nowhere";
        for (const auto &[text, font] : found) {
            // The name with the controls at its ends.
            qsizetype from = text.indexOf(core);
            // Widens the range from the letters to the controls touching them. With U+2068,
            // U+202E, "evil", U+2069 and " x", the letters start at 2 and end at 6; from goes back
            // to 0 and to moves on to 7.
            qsizetype to = from + core.size();
            while (from > 0 && isBidiControl(text[from - 1]))
                --from;
            while (to < text.size() && isBidiControl(text[to]))
                ++to;
            // In that example to is 7 of 9 characters, so text follows and the flag is set. Once
            // set by one text, it stays set for both views.
            followedByOurs = followedByOurs || to < text.size();
            EXPECT_EQ(readingOrderAround(text, from, to, font), "") << view << ": " << text.toStdString();
        }
    }
    // Without text after the name there is nothing to turn around, and the order checks would pass
    // without having tested the case.
    EXPECT_TRUE(followedByOurs) << "no view showed the name with text after it";
}

} // namespace
