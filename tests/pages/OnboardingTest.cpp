// The first-run flow: its rules as tables, its camera step on the model, and
// the whole flow in the root view, driven by clicks, on a model of fakes.

#include "pages/support/OffscreenView.h"
#include "pages/support/ShownTexts.h"
#include "shell/support/ShellRig.h"

#include "pages/OnboardingFlow.h"
#include "pages/ShowcaseBeams.h"
#include "pages/ShowcaseScene.h"
#include "pages/ShowcaseSlide.h"

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The names of the buttons shown at or below `item`.
void collectButtons(QQuickItem *item, QStringList &names)
{
    // isVisible() is already false when a parent is hidden, so a hidden branch ends here with all
    // its buttons. A null item adds nothing, so a failed lookup gives an empty list, not a crash.
    if (!item || !item->isVisible())
        return;
    // Matched by the C++ base class, so buttons of different QML types count alike. One without an
    // object name adds an empty string, which still makes a comparison of the whole list differ.
    if (item->inherits("QQuickAbstractButton"))
        names << item->objectName();
    for (QQuickItem *child : item->childItems())
        collectButtons(child, names);
}

// The rule behind the rows: an item before the step is done, the item of the step is active and
// later ones are still to do. The caption gives the step number only on the last step.
TEST(OnboardingRules, RailStatesAndCaptionByStep)
{
    // Rows: step; columns: the three rail items.
    const struct { int step; const char *states[3]; const char *caption; } cases[] = {
        {1, {"active", "todo", "todo"}, "About two minutes"},
        {2, {"done", "active", "todo"}, "About two minutes"},
        {3, {"done", "done", "active"}, "Step 3 of 3"},
    };
    for (const auto &c : cases) {
        for (int item = 1; item <= 3; ++item)
            EXPECT_EQ(OnboardingFlow::railState(item, c.step), QLatin1String(c.states[item - 1]))
                    << "step " << c.step << " item " << item;
        EXPECT_EQ(OnboardingFlow::caption(c.step), QLatin1String(c.caption));
    }
}

TEST(ShowcaseRules, TheLoopByPhase)
{
    // phase, slide, glyph, captions lit (1, 2, 3), laser shown, spotlight shown
    const struct { double phase; int slide; const char *glyph; bool beats[3]; bool laser; bool spot; } cases[] = {
        {0.0, 0, "", {false, false, false}, false, false},
        {0.05, 0, "", {false, false, false}, false, false},
        {0.1, 0, "point-right", {true, false, false}, false, false},
        {0.2399, 0, "point-right", {true, false, false}, false, false},
        {0.2401, 1, "point-right", {true, false, false}, false, false},
        {0.26, 1, "", {true, false, false}, false, false},
        {0.285, 1, "point-up", {true, true, false}, false, false},
        {0.3, 1, "point-up", {false, true, false}, false, false},
        {0.4, 1, "point-up", {false, true, false}, true, false},
        {0.525, 1, "point-up", {true, true, false}, false, false},
        {0.54, 1, "", {true, false, false}, false, false},
        {0.6, 1, "point-right", {true, false, false}, false, false},
        {0.68, 2, "", {true, false, false}, false, false},
        {0.705, 2, "peace", {true, false, false}, false, false},
        {0.72, 2, "peace", {false, false, true}, false, false},
        {0.8, 2, "peace", {false, false, true}, false, true},
        {0.945, 2, "peace", {false, false, true}, false, false},
        {0.97, 2, "", {false, false, false}, false, false},
    };
    for (const auto &c : cases) {
        // The expectations below don't name the phase, so the trace is what tells a failing row
        // from the others.
        SCOPED_TRACE(c.phase);
        EXPECT_EQ(ShowcaseScene::slide(c.phase), c.slide);
        EXPECT_EQ(ShowcaseScene::glyph(c.phase), QLatin1String(c.glyph));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(ShowcaseScene::beatOn(n, c.phase), c.beats[n - 1]) << "caption " << n;
        // Only whether a point exists is checked here; where it lies is checked in the next test.
        EXPECT_EQ(ShowcaseScene::laser(c.phase).has_value(), c.laser);
        EXPECT_EQ(ShowcaseScene::spot(c.phase).has_value(), c.spot);
    }
}

TEST(ShowcaseRules, PointerPathsAndTheClock)
{
    // The phase is nudged 1e-9 inside the span because outside it there is no point, and
    // dereferencing an empty optional is undefined. The nudge moves the point far less than the
    // 1e-6 allowed. Coordinates are fractions of the stage, so (0.22, 0.60) means 22% across and
    // 60% down.
    const QPointF start = *ShowcaseScene::laser(0.31 + 1e-9);
    EXPECT_NEAR(start.x(), 0.22, 1e-6);
    EXPECT_NEAR(start.y(), 0.60, 1e-6);
    const QPointF end = *ShowcaseScene::laser(0.52 - 1e-9);
    EXPECT_NEAR(end.x(), 0.81, 1e-6);
    EXPECT_NEAR(end.y(), 0.28, 1e-6);
    // The spotlight travels down the stage, from 41% to 69% of its height, within its own span of
    // phases.
    EXPECT_NEAR(ShowcaseScene::spot(0.74 + 1e-9)->y(), 0.41, 1e-6);
    EXPECT_NEAR(ShowcaseScene::spot(0.94 - 1e-9)->y(), 0.69, 1e-6);

    // The loop starts on each tenth second since 1 January 2001.
    const double reference = 978307200000.0;
    // The clock is in milliseconds and one loop lasts 10,000 of them. 23,500 ms is two whole loops
    // and 3,500 ms more, so 0.35. A time before the reference must wrap upwards: -2,500 ms is
    // 7,500 ms into the loop before, so 0.75 and not -0.25.
    EXPECT_DOUBLE_EQ(ShowcaseScene::phaseAt(reference), 0.0);
    EXPECT_NEAR(ShowcaseScene::phaseAt(reference + 23'500), 0.35, 1e-9);
    EXPECT_NEAR(ShowcaseScene::phaseAt(reference - 2'500), 0.75, 1e-9);
    // A time that is no number gives the loop's start, so that NaN does not spread into the
    // drawing.
    EXPECT_DOUBLE_EQ(ShowcaseScene::phaseAt(std::nan("")), 0.0);
}

// A flow without a view, on the shell's model. The consent is withdrawn before the flow gets the
// model, so it starts as on a first run. The flow is declared after the shell and so is destroyed
// first, while the model it points to still exists.
struct FlowRig
{
    ShellRig shell;
    OnboardingFlow flow;
    FlowRig()
    {
        shell.withdrawConsent();
        flow.setModel(&shell.model());
    }
    FakeCamera &camera() { return *shell.rig().camera; }
    void settle() { shell.settle(); }
};

// The demo's spotlight over its dark list reads as a lit circle: a light
// ring stands round it against the veiled outside.
// Its captions keep a readable size on the smallest stage.
TEST(ShowcaseDrawing, TheSpotlightShowsItsEdgeAndTheCaptionsReadOnASmallStage)
{
    const QSize stage(540, 304);
    // A new QImage holds undefined pixels until it is filled, so the fill must come before
    // anything is drawn or read.
    QImage image(stage, QImage::Format_RGB32);
    image.fill(Qt::black);
    const double phase = 0.82;
    {
        // The slide goes first, since the beams are drawn over it. Slide 2 is the one the loop
        // shows at this phase. The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        ShowcaseSlide::draw(painter, stage, 2);
        ShowcaseBeams::draw(painter, stage, phase);
    }
    const QPointF centre(ShowcaseScene::spot(phase)->x() * stage.width(), ShowcaseScene::spot(phase)->y() * stage.height());
    // The radius is 11 hundredths of the stage's width: 59.4 pixels on a stage 540 wide.
    const double radius = 11 * stage.width() / 100.0;
    const auto light = [&image](QPointF at) { return qGray(image.pixel(at.toPoint())); };
    // Twelve directions, 30 degrees apart, so a ring that is broken or missing on one side fails
    // at that k.
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        const QPointF dir(std::cos(a), std::sin(a));
        SCOPED_TRACE(k);
        int edge = 0;
        // Smoothing and rounding to whole pixels can shift the ring slightly, so the brightest
        // value within 2 pixels either side of the radius counts as the edge.
        for (double d = -2; d <= 2; d += 0.5)
            edge = std::max(edge, light(centre + dir * (radius + d)));
        EXPECT_GE(edge, 180);
        // Five pixels further out must be more than 100 grey levels darker: with an edge of 180,
        // the outside has to be below 80.
        EXPECT_GT(edge, light(centre + dir * (radius + 5)) + 100);
    }

    // The size grows by 1.6 per unit down to a floor of 10: 8 gives 12.8, 6.25 gives exactly 10,
    // and 4 would give 6.4 but stays at 10.
    const struct
    {
        double c;
        double pixels;
    } sizes[] = {{8, 12.8}, {6.25, 10}, {4, 10}};
    for (const auto &s : sizes)
        EXPECT_DOUBLE_EQ(ShowcaseSlide::captionPixels(s.c), s.pixels) << s.c;
}

TEST(OnboardingFlow, CameraAllowedMovesOnAtOnceAndStoresTheConsent)
{
    FlowRig rig;
    // Nothing runs the event loop between this call and the checks, so the flow has to move on
    // within the call itself.
    rig.flow.consent();
    EXPECT_TRUE(rig.shell.model().hasConsent());
    // The model's answer and the stored record are checked apart, since a consent held only in
    // memory would pass the first check.
    EXPECT_TRUE(Store::consent().has_value());
    EXPECT_EQ(rig.flow.step(), 2);
    EXPECT_TRUE(rig.flow.note().isEmpty());
    EXPECT_EQ(rig.camera().accessRequests, 0);
    // Still in the flow until it is finished.
    EXPECT_TRUE(rig.shell.model().inOnboarding());
}

TEST(OnboardingFlow, CameraRefusedSaysHowToAllowItAndStays)
{
    FlowRig rig;
    rig.camera().accessState = CameraAccess::denied;
    // The fake's state was changed directly, so the model has to read it again before the flow
    // acts on it.
    rig.shell.model().refreshPermissions();
    rig.flow.consent();
    // Consent and camera access are separate: the consent stands although the camera is refused,
    // and only the step is held back.
    EXPECT_TRUE(rig.shell.model().hasConsent());
    EXPECT_EQ(rig.flow.step(), 1);
    EXPECT_EQ(rig.flow.note(), OnboardingFlow::offNote());
    // Pressing again repeats it; the consent is stored again.
    rig.flow.consent();
    EXPECT_EQ(rig.flow.step(), 1);
    EXPECT_EQ(rig.flow.note(), OnboardingFlow::offNote());
}

// A consent that did not reach the disk is no consent: the flow stays on
// its first step and says why, and goes on once the consent is stored.
TEST(OnboardingFlow, AConsentThatCannotBeStoredStaysOnTheFirstStepAndSaysWhy)
{
    FlowRig rig;
    // The test puts a folder where the record's file belongs, so storing fails for real and not
    // through a fake.
    const QString record = QDir(Store::folder()).filePath(QStringLiteral("consent.json"));
    ASSERT_TRUE(QDir().mkpath(record)); // something that is no plain file in its place
    rig.flow.consent();
    EXPECT_FALSE(rig.shell.model().hasConsent());
    EXPECT_EQ(rig.flow.step(), 1);
    // Only the start is compared, because the reason that follows the colon depends on the system.
    EXPECT_TRUE(rig.flow.note().startsWith(QStringLiteral("Korvani could not save your consent: ")))
        << rig.flow.note().toStdString();
    // The camera is not asked for while the consent is unstored.
    EXPECT_EQ(rig.camera().accessRequests, 0);

    // With the folder gone, the same flow object is pressed again, which also shows that the
    // earlier note is cleared on success.
    ASSERT_TRUE(QDir(record).removeRecursively());
    rig.flow.consent();
    EXPECT_TRUE(rig.shell.model().hasConsent());
    EXPECT_EQ(rig.flow.step(), 2);
    EXPECT_TRUE(rig.flow.note().isEmpty());

    // A withdrawal that could not remove it brings the flow back with why.
    ASSERT_TRUE(QFile::remove(record));
    // The record is swapped for a folder once more, this time so that removing it fails.
    ASSERT_TRUE(QDir().mkpath(record));
    rig.shell.model().withdrawConsent();
    // A new flow knows nothing of the failed withdrawal, so its note can only come from what
    // restore() finds through the model.
    OnboardingFlow again;
    again.setModel(&rig.shell.model());
    again.restore();
    EXPECT_TRUE(again.note().startsWith(QStringLiteral("Korvani could not remove your consent: ")))
        << again.note().toStdString();
}

TEST(OnboardingFlow, AnUndecidedCameraIsAskedAndTheAnswerDecides)
{
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        FlowRig rig;
        rig.camera().accessState = CameraAccess::notDetermined;
        rig.shell.model().refreshPermissions();
        rig.flow.consent();
        // One request is out and the flow waits on step 1 with the asking note until the answer
        // comes.
        EXPECT_EQ(rig.camera().accessRequests, 1);
        EXPECT_EQ(rig.flow.note(), OnboardingFlow::askingNote());
        EXPECT_EQ(rig.flow.step(), 1);

        // The state changes before the answer is given, so whatever reads it on the answer sees
        // the same outcome. The settling afterwards lets queued work finish before the step is
        // checked.
        rig.camera().accessState = granted ? CameraAccess::authorized : CameraAccess::denied;
        ASSERT_TRUE(rig.camera().pendingAnswer);
        rig.camera().pendingAnswer(granted);
        rig.settle();
        EXPECT_EQ(rig.flow.step(), granted ? 2 : 1);
        EXPECT_EQ(rig.flow.note(), granted ? QString() : OnboardingFlow::offNote());
    }
}

TEST(OnboardingFlow, ReturningUserOpensOnTheKeyStepOnlyWithConsentAndCamera)
{
    const struct { bool consent; CameraAccess access; int step; } cases[] = {
        {true, CameraAccess::authorized, 2},
        {true, CameraAccess::denied, 1},
        {false, CameraAccess::authorized, 1},
    };
    for (const auto &c : cases) {
        FlowRig rig;
        rig.camera().accessState = c.access;
        rig.shell.model().refreshPermissions();
        // Given on the model and not through flow.consent(), which would move the step itself;
        // this way the step checked below is restore()'s own choice.
        if (c.consent)
            rig.shell.model().giveConsent();
        rig.flow.restore();
        EXPECT_EQ(rig.flow.step(), c.step);
    }
}

TEST(OnboardingView, WalksFromConsentThroughKeysAndPracticeToHome)
{
    ShellRig rig;
    rig.withdrawConsent();
    // Starts on another tab, so that finding "course" at the practice step proves that the flow
    // set it.
    rig.model().setProperty("practiceTab", QStringLiteral("check"));
    OffscreenView window("RootView");
    ASSERT_TRUE(window.scene);
    EXPECT_TRUE(window.shown("heroStep"));
    EXPECT_FALSE(window.shown("sidebar"));
    EXPECT_EQ(window.shown("rail01")->property("railState").toString(), "active");
    EXPECT_EQ(window.text("stepCaption"), "About two minutes");

    window.click("turnOnCamera");
    EXPECT_TRUE(rig.model().hasConsent());
    EXPECT_TRUE(window.shown("keysStep"));
    EXPECT_EQ(window.shown("rail01")->property("railState").toString(), "done");
    EXPECT_EQ(window.shown("rail02")->property("railState").toString(), "active");
    // XTEST is there: nothing to allow, and no skipping past it.
    EXPECT_EQ(window.text("keysTitle"), "Allowed. Korvani can change your slides.");
    EXPECT_FALSE(window.shown("skipKeys"));

    window.click("continueToPractice");
    EXPECT_TRUE(window.shown("practiceStep"));
    EXPECT_EQ(window.text("stepCaption"), "Step 3 of 3");
    EXPECT_EQ(rig.model().property("practiceTab").toString(), "course");
    // Practising begins with the third step and must have ended once the setup is finished.
    EXPECT_TRUE(rig.model().practicing());

    window.click("finishSetup");
    rig.settle();
    EXPECT_FALSE(window.shown("onboardingView"));
    EXPECT_TRUE(window.shown("sidebar"));
    EXPECT_EQ(rig.model().property("page").toString(), "home");
    EXPECT_FALSE(rig.model().inOnboarding());
    EXPECT_TRUE(rig.model().hasConsent());
    EXPECT_FALSE(rig.model().practicing());
}

// "Finish setup", the step's main action, lies over the Practice Zone's
// header level with its tabs: 330 from the trailing edge where there is room,
// beside the tab buttons where there is not, and the subtitle of every tab
// keeps clear of it.
TEST(OnboardingView, FinishSetupStaysClearOfThePracticeTabsAndSubtitle)
{
    const struct
    {
        QSize size;
        bool trailingRoom;
    } windows[] = {{{1180, 780}, true}, {{940, 640}, false}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.size.width());
        ShellRig rig;
        rig.withdrawConsent();
        OffscreenView window("RootView", w.size);
        ASSERT_TRUE(window.scene);
        window.click("turnOnCamera");
        window.click("continueToPractice");
        QQuickItem *finish = window.shown("finishSetup");
        QQuickItem *lastTab = window.shown("tab_check");
        ASSERT_TRUE(finish && lastTab);
        const QRectF finishRect = finish->mapRectToScene(finish->boundingRect());
        const QRectF tabRect = lastTab->mapRectToScene(lastTab->boundingRect());
        // At least 8 pixels lie between the last tab and the button, at both sizes.
        EXPECT_GE(finishRect.left(), tabRect.right() + 8);
        // Compared with the expected flag, so it checks both ways: at 1180 the button's right edge
        // must lie at 850, and at 940 it must not be 330 from the edge.
        EXPECT_EQ(qRound(w.size.width() - finishRect.right()) == 330, w.trailingRoom);
        EXPECT_NEAR(finishRect.center().y(), tabRect.center().y(), 1) << "off the tabs' line";
        // The class name of a QML type carries a generated suffix, so only its start can be
        // compared.
        EXPECT_TRUE(QString::fromLatin1(finish->metaObject()->className()).startsWith(QLatin1String("PrimaryButton")))
            << finish->metaObject()->className();

        for (const char *tab : {"course", "sandbox", "check"}) {
            SCOPED_TRACE(tab);
            rig.model().setProperty("practiceTab", QString::fromLatin1(tab));
            QQuickItem *subtitle = window.shown("subtitle");
            ASSERT_TRUE(subtitle);
            // Set to the right: its text ends at its right edge.
            const double textWidth = subtitle->property("contentWidth").toDouble();
            // The item can be wider than its text, so the text's own left end is worked out: 180
            // of text in an item 300 wide starts 120 in.
            const QPointF textLeft = subtitle->mapToScene(QPointF(subtitle->width() - textWidth, 0));
            // An empty subtitle would keep clear of anything, so the text must have a width for
            // the next check to mean something.
            EXPECT_GT(textWidth, 0);
            EXPECT_GE(textLeft.x(), finishRect.right() + 8);
        }
    }
}

// A window made wider and narrow again lays the Practice Zone's header out
// as a window opened narrow does.
TEST(OnboardingView, ThePracticeHeaderComesBackAfterAResize)
{
    const QSize narrow{940, 640};
    const QSize wide{1180, 780};
    // Opens a fresh window at the first size, goes through all the sizes and returns the
    // subtitle's place and text. Without a subtitle it returns an empty pair, which the check for
    // a non-empty text catches.
    const auto subtitleAfter = [](const std::vector<QSize> &sizes) {
        ShellRig rig;
        rig.withdrawConsent();
        OffscreenView window("RootView", sizes.front());
        window.click("turnOnCamera");
        window.click("continueToPractice");
        for (const QSize &size : sizes) {
            window.scene->window()->resize(size);
            window.scene->root()->setSize(size);
            // Drawing at each size makes the layout really pass through it; otherwise the wide
            // size could be replaced by the narrow one before anything was laid out.
            window.scene->grab();
        }
        QQuickItem *subtitle = window.shown("subtitle");
        return subtitle ? std::pair(subtitle->mapRectToScene(subtitle->boundingRect()), subtitle->property("text").toString())
                        : std::pair(QRectF(), QString());
    };
    const auto fresh = subtitleAfter({narrow});
    const auto resized = subtitleAfter({narrow, wide, narrow});
    EXPECT_FALSE(fresh.second.isEmpty());
    EXPECT_EQ(resized.second, fresh.second);
    EXPECT_EQ(resized.first, fresh.first);
}

// Each step's main button shows without scrolling, in the default and the
// smallest page area (the window's content under its menu bar).
TEST(OnboardingView, EachStepsMainButtonShowsWithoutScrolling)
{
    const struct
    {
        const char *button;
        bool xtest;
        int step;
    } cases[] = {
        {"turnOnCamera", true, 1},
        {"continueToPractice", true, 2},
        {"continueToPractice", false, 2},
    };
    for (const QSize size : {QSize(1180, 780), QSize(940, 640)}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << c.button
                                            << (c.xtest ? "" : " without XTEST"));
            ShellRig rig;
            rig.withdrawConsent();
            rig.rig().keys->allowed = c.xtest;
            rig.model().refreshPermissions();
            OffscreenView window("RootView", size);
            ASSERT_TRUE(window.scene);
            // Sends the signal directly, so reaching step 2 does not depend on where the first
            // button lies.
            if (c.step == 2)
                QMetaObject::invokeMethod(window.shown("turnOnCamera"), "clicked");
            QQuickItem *button = window.shown(c.button);
            ASSERT_TRUE(button);
            const QRectF area(QPointF(0, 0), QSizeF(size));
            const QRectF shown = button->mapRectToScene(button->boundingRect());
            EXPECT_TRUE(area.contains(shown)) << "the button lies at " << shown.top() << " to " << shown.bottom();
        }
    }
}

// Without XTEST there is nothing to allow: the step says why once, and
// "Continue to practice" is the one way on.
TEST(OnboardingView, KeyStepWithoutXtestSaysWhyOnceWithOneWayOn)
{
    ShellRig rig;
    rig.withdrawConsent();
    rig.rig().keys->allowed = false;
    rig.model().refreshPermissions();
    OffscreenView window("RootView");
    ASSERT_TRUE(window.scene);
    window.click("turnOnCamera");
    ASSERT_TRUE(window.shown("keysStep"));

    const QStringList texts = shownTexts(window.shown("keysStep"));
    const QString why = QStringLiteral("has no XTEST extension");
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(why); }), 1)
            << texts.join(QStringLiteral(" | ")).toStdString();
    for (const QString &text : texts) {
        for (const char *gone : {"Allow key presses", "Not allowed yet", "Skip for now", "in every app"})
            EXPECT_FALSE(text.contains(QLatin1String(gone))) << text.toStdString();
    }
    QStringList buttons;
    collectButtons(window.shown("keysStep"), buttons);
    // The whole list is compared, so any other button that shows in the step fails the test.
    EXPECT_EQ(buttons, QStringList{QStringLiteral("continueToPractice")});

    // XTEST turns up (the model's poll sees it): the card turns by itself.
    rig.rig().keys->allowed = true;
    // Stands in for the poll. The view is already open and nothing is clicked, so the new title
    // can only come from the model's change.
    rig.model().refreshPermissions();
    EXPECT_EQ(window.text("keysTitle"), "Allowed. Korvani can change your slides.");
    EXPECT_TRUE(window.text("keysLede").contains(QStringLiteral("there is nothing to allow")));
}

TEST(OnboardingView, CameraRefusedShowsTheNoteUnderTheButtons)
{
    ShellRig rig;
    rig.withdrawConsent();
    rig.rig().camera->accessState = CameraAccess::denied;
    rig.model().refreshPermissions();
    OffscreenView window("RootView");
    ASSERT_TRUE(window.scene);
    // A refused camera alone brings up no note; it appears only after the press below.
    EXPECT_FALSE(window.shown("cameraNote"));
    window.click("turnOnCamera");
    EXPECT_TRUE(window.shown("heroStep"));
    EXPECT_EQ(window.text("cameraNote"), OnboardingFlow::offNote());
}

} // namespace
