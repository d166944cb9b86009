/*
 * Follows a slide command from perform() to its result, with the workspace, key poster, script
 * runner and mostly the clock replaced by fakes. For keynote and powerpoint the controller tries a
 * script first; if that moves nothing, or the app has no script, it presses a key in the target.
 * The target is the last app other than this one to come forward, so it may have to be brought
 * back before the key goes. Script outcomes arrive through the Qt event loop and focus waits run
 * on timers, so a test must deliver events or advance the clock to see those results.
 */
#include "SlideFakes.h"

#include "core/slides/SlideController.h"
#include "platform/IsolatedName.h"
#include "platform/QtTimers.h"
#include "support/EventWait.h"
#include "support/FakeTime.h"

#include <gtest/gtest.h>

namespace {

// The tests compare whole messages, so a change of wording in the controller has to be made here
// as well.
const QString noXTest = QStringLiteral("Korvani cannot press keys here: this X11 session has no XTEST extension.");
const QString noX11Session
    = QStringLiteral("Korvani can press keys only in an X11 session (XTEST is missing here).");

QString automationProblem(const QString &name)
{
    // The name goes through isolatedName() here too, since the expected text must equal the
    // controller's character for character.
    return "Korvani may not control " + isolatedName(name) + " directly here. Using key presses meanwhile.";
}

const RunningApp impress = otherApp("libreoffice-impress", "LibreOffice Impress", 100);
const RunningApp keynote = otherApp("com.apple.iWork.Keynote", "Keynote", 200);
const RunningApp powerpoint = otherApp("com.microsoft.Powerpoint", "Microsoft PowerPoint", 300);

// A controller on fakes; scripts run inline, their outcome comes back through
// the event loop as it would from the script thread.
class SlideControllerTest : public ::testing::Test
{
protected:
    // Hands the fakes over to a new controller and keeps raw pointers to them. Those pointers last
    // as long as that controller, so after another make() the fakes need setting up again. The
    // clock is not renewed: it runs on across calls, which is why timed cases measure from their
    // own start.
    void make(std::optional<RunningApp> front)
    {
        auto w = std::make_unique<FakeWorkspace>();
        auto k = std::make_unique<FakeKeyPoster>();
        auto s = std::make_unique<FakeScriptRunner>();
        workspace = w.get();
        keys = k.get();
        scripts = s.get();
        // This has to come before the controller is built, because it takes the app in front at
        // its creation as the first target.
        workspace->front = std::move(front);
        controller = std::make_unique<SlideController>(SlideController::Services{
            std::move(w), std::move(k), std::move(s), &time, [](std::function<void()> work) { work(); }});
    }

    // Performs and lets the script outcome arrive; the result must come once.
    std::vector<NavResult> perform(NavCommand cmd, const KorvaniSettings &settings = {})
    {
        // The callback refers to this local vector, so the helper suits moves that finish at once
        // or with the posted events. Moves that wait for the focus call the controller directly
        // and keep their own vector.
        std::vector<NavResult> results;
        controller->perform(cmd, settings, [&](NavResult r) { results.push_back(r); });
        QCoreApplication::sendPostedEvents();
        return results;
    }

    FakeWorkspace *workspace = nullptr;
    FakeKeyPoster *keys = nullptr;
    FakeScriptRunner *scripts = nullptr;
    FakeTime time;
    // Declared after the clock so that it is destroyed first, as it holds a pointer to that clock.
    std::unique_ptr<SlideController> controller;
};

KorvaniSettings keysOnly()
{
    KorvaniSettings s;
    s.controlMode = ControlMode::keys;
    return s;
}

} // namespace

TEST(SlideKeys, followTheNextKeySetting)
{
    // The right arrow and space share the left arrow as their way back; page down is paired with
    // page up.
    const struct
    {
        NextKey nextKey;
        PostedKey next;
        PostedKey prev;
    } cases[] = {
        {NextKey::arrowRight, PostedKey::right, PostedKey::left},
        {NextKey::space, PostedKey::space, PostedKey::left},
        {NextKey::pageDown, PostedKey::pageDown, PostedKey::pageUp},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(keyFor(NavCommand::next, c.nextKey), c.next) << rawValue(c.nextKey).toStdString();
        EXPECT_EQ(keyFor(NavCommand::prev, c.nextKey), c.prev) << rawValue(c.nextKey).toStdString();
    }
}

TEST_F(SlideControllerTest, anotherAppInFrontGetsTheKeyAtOnce)
{
    make(impress);
    EXPECT_EQ(perform(NavCommand::next), (std::vector{NavResult{true, "LibreOffice Impress", "key press", std::nullopt}}));
    EXPECT_EQ(keys->posted, std::vector{PostedKey::right});
    EXPECT_TRUE(workspace->activated.empty());
    // With the target already in front there is nothing to wait for, so no focus timer may be left
    // running.
    EXPECT_TRUE(time.liveIntervals().empty());
}

TEST_F(SlideControllerTest, withThisAppInFrontTheKeyWaitsUntilTheTargetHasTheFocus)
{
    const QString notInFront = isolatedName(QStringLiteral("LibreOffice Impress"))
        + " did not come to the front, so no key was pressed. Click into it once, then go on.";
    const QString focusLost = isolatedName(QStringLiteral("LibreOffice Impress"))
        + " lost the focus as the key was pressed, so the slide may not have moved. Click into it once, then go on.";
    const struct
    {
        const char *story;
        // After each activation: the milliseconds until the target has the
        // focus, or never (our own window keeps it).
        std::vector<std::optional<int>> focusAfter;
        bool focusGoesWithTheKey;
        int activations;
        std::vector<PostedKey> posted;
        NavResult result;
        // The times fit looks 5 ms apart and 180 ms for each activation. Focus gained at 40 is
        // seen at 40 and confirmed at 45, when the key goes. With a second activation at 180 and
        // focus 20 ms later, that is 180 + 20 + 5 = 205. Two waits in vain end at 2 * 180 = 360.
        int doneAtMs;
    } cases[] = {
        // The key goes once the focus has held for one look.
        {"the target comes forward",
         {40},
         false,
         1,
         {PostedKey::left},
         {true, "LibreOffice Impress", "key press", {}},
         45},
        {"our window takes the focus back, the second activation holds",
         {std::nullopt, 20},
         false,
         2,
         {PostedKey::left},
         {true, "LibreOffice Impress", "key press", {}},
         205},
        {"the target never comes forward",
         {std::nullopt, std::nullopt},
         false,
         2,
         {},
         {false, "LibreOffice Impress", "key press", notInFront},
         360},
        {"our window takes the focus as the key goes",
         {40},
         true,
         1,
         {PostedKey::left},
         {false, "LibreOffice Impress", "key press", focusLost},
         45},
    };
    for (const auto &c : cases) {
        make(impress);
        workspace->bringForward(thisApp());
        // Our own window coming forward does not displace the remembered target.
        EXPECT_EQ(controller->target(), impress);

        // The focus moves away during the post itself, so the key is already out and only a look
        // afterwards can tell that it may have missed.
        if (c.focusGoesWithTheKey)
            keys->onPost = [&] { workspace->front = thisApp(); };
        const double start = time.nowMs();
        std::vector<NavResult> results;
        controller->perform(NavCommand::prev, {}, [&](NavResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << c.story;
        // Move the clock a millisecond at a time, giving the target the focus
        // when the story says so.
        double activatedAt = start;
        // The first activation is taken to happen inside perform(), so the count starts at 1 and
        // its wait at the start time.
        size_t activations = 1;
        // The limit of 1000 ms ends the loop if no result comes; the comparison of results below
        // then fails instead of the test hanging.
        while (results.empty() && time.nowMs() - start < 1000) {
            // at() throws if there are more activations than the story describes.
            const std::optional<int> after = c.focusAfter.at(activations - 1);
            // The focus is set one millisecond ahead so that a look due at that very time finds
            // it: for 40 it changes at 39, just before the clock moves to 40.
            if (after && time.nowMs() + 1 - activatedAt >= *after)
                workspace->front = impress;
            time.advanceMs(1);
            // A new activation restarts the story's delay, which counts from the latest activation
            // and not from the start.
            if (workspace->activated.size() > activations) {
                activations = workspace->activated.size();
                activatedAt = time.nowMs();
            }
        }
        EXPECT_EQ(workspace->activated, std::vector<RunningApp>(size_t(c.activations), impress)) << c.story;
        EXPECT_EQ(keys->posted, c.posted) << c.story;
        EXPECT_EQ(results, std::vector{c.result}) << c.story;
        EXPECT_EQ(time.nowMs() - start, c.doneAtMs) << c.story;
        EXPECT_TRUE(time.liveIntervals().empty()) << c.story;
    }
}

TEST_F(SlideControllerTest, aKeyWhoseTargetLosesTheFocusIsNotReportedDone)
{
    make(impress);
    // Here the target was in front from the outset, with no wait before the key. The focus is
    // still checked after the post, so the result is a failure although one key was sent.
    keys->onPost = [&] { workspace->front = thisApp(); };
    EXPECT_EQ(perform(NavCommand::next),
              (std::vector{NavResult{false, "LibreOffice Impress", "key press",
                                     isolatedName(QStringLiteral("LibreOffice Impress"))
                                         + " lost the focus as the key was pressed, so the slide may not have moved. "
                                           "Click into it once, then go on."}}));
    EXPECT_EQ(keys->posted, std::vector{PostedKey::right});
}

TEST_F(SlideControllerTest, withoutAnOutsideTargetNothingIsPressed)
{
    // The key would land in whatever has the focus: our own window, or none.
    const NavResult nothingPressed{false, "the app in front", "key press",
                                   "No slideshow to move: click into your presentation, then go on.", true};
    const struct
    {
        const char *story;
        std::optional<RunningApp> front;
        bool lastAppQuit;
    } cases[] = {
        {"this app in front, the last other app quit", impress, true},
        {"nothing in front, nothing seen before", std::nullopt, false},
    };
    for (const auto &c : cases) {
        make(c.front);
        workspace->bringForward(thisApp());
        // bringForward() above put this app in front; this story needs nothing there at all.
        if (!c.front)
            workspace->front.reset();
        if (c.lastAppQuit)
            workspace->terminatedPids.insert(*impress.pid);
        EXPECT_EQ(controller->target(), std::nullopt) << c.story;
        EXPECT_EQ(perform(NavCommand::next), std::vector{nothingPressed}) << c.story;
        EXPECT_TRUE(keys->posted.empty()) << c.story;
        EXPECT_TRUE(workspace->activated.empty()) << c.story;
        EXPECT_TRUE(time.liveIntervals().empty()) << c.story;
    }
}

TEST_F(SlideControllerTest, anOutsideWindowWithoutANameGetsTheKeyAsTheAppInFront)
{
    // A missing name is not a missing target: the key goes out, and the result merely uses the
    // general wording in place of a name.
    make(RunningApp{9, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(perform(NavCommand::next), (std::vector{NavResult{true, "the app in front", "key press", std::nullopt}}));
    EXPECT_EQ(keys->posted, std::vector{PostedKey::right});
}

// The reason names what is missing: the XTEST extension inside an X11
// session, or the X11 session itself.
TEST_F(SlideControllerTest, withoutKeyPermissionNothingIsPosted)
{
    make(impress);
    keys->allowed = false;
    // Both rounds use the same controller, so the reason has to be worked out at each attempt and
    // not once at creation.
    for (const bool x11 : {true, false}) {
        keys->x11 = x11;
        EXPECT_EQ(perform(NavCommand::next),
                  (std::vector{NavResult{false, "LibreOffice Impress", "key press", x11 ? noXTest : noX11Session}}))
            << (x11 ? "X11 without XTEST" : "not X11");
        EXPECT_TRUE(keys->posted.empty());
        EXPECT_FALSE(controller->canPressKeys());
    }
}

TEST_F(SlideControllerTest, scriptRouteResults)
{
    const ScriptOutcome ok{false, std::nullopt, QStringLiteral("ok")};
    const ScriptOutcome idle{false, std::nullopt, QStringLiteral("idle")};
    const ScriptOutcome noText{false, std::nullopt, std::nullopt};
    // -1743 and -1744 mean that automation was refused, while -1728 and an error without a number
    // are plain failures. All of them fall back to the key, but only a refusal adds its
    // explanation to the result, even when the key press succeeds.
    const ScriptOutcome refused{true, -1743, std::nullopt};
    const ScriptOutcome refusedToo{true, -1744, std::nullopt};
    const ScriptOutcome otherError{true, -1728, std::nullopt};
    const ScriptOutcome numberless{true, std::nullopt, std::nullopt};
    const struct
    {
        const char *story;
        RunningApp app;
        KorvaniSettings settings;
        ScriptOutcome outcome;
        // When no script can be made, nothing is executed, so the prepared "ok" outcome plays no
        // part and the key is pressed instead.
        bool canCreate;
        // If automation is refused and keys are not allowed either, the result fails and names the
        // automation problem, not the missing key permission.
        bool mayPost;
        NavResult expected;
        // A script that answered "ok" must not be followed by a key, or the slide would move
        // twice.
        bool keyPressed;
        // Stays false in keys mode, and for an identifier that differs only in case: identifiers
        // are compared exactly, so "com.apple.iwork.keynote" gets the key.
        bool scriptRun;
    } cases[] = {
        {"keynote playing", keynote, {}, ok, true, true, {true, "Keynote", "Keynote control", std::nullopt}, false, true},
        {"powerpoint playing", powerpoint, {}, ok, true, true, {true, "Microsoft PowerPoint", "PowerPoint control", std::nullopt}, false, true},
        {"keynote without a show", keynote, {}, idle, true, true, {true, "Keynote", "key press", std::nullopt}, true, true},
        {"an answer without text", keynote, {}, noText, true, true, {true, "Keynote", "key press", std::nullopt}, true, true},
        {"automation refused", powerpoint, {}, refused, true, true,
         {true, "Microsoft PowerPoint", "key press", automationProblem("Microsoft PowerPoint")}, true, true},
        {"automation refused, no key permission", keynote, {}, refusedToo, true, false,
         {false, "Keynote", "key press", automationProblem("Keynote")}, false, true},
        {"another script error", keynote, {}, otherError, true, true, {true, "Keynote", "key press", std::nullopt}, true, true},
        {"an error without a number", keynote, {}, numberless, true, true, {true, "Keynote", "key press", std::nullopt}, true, true},
        {"no script can be made", keynote, {}, ok, false, true, {true, "Keynote", "key press", std::nullopt}, true, false},
        {"keys mode", keynote, keysOnly(), ok, true, true, {true, "Keynote", "key press", std::nullopt}, true, false},
        {"identifier in another case", otherApp("com.apple.iwork.keynote", "Keynote"), {}, ok, true, true,
         {true, "Keynote", "key press", std::nullopt}, true, false},
    };
    for (const auto &c : cases) {
        make(c.app);
        scripts->outcome = c.outcome;
        scripts->canCreate = c.canCreate;
        keys->allowed = c.mayPost;
        EXPECT_EQ(perform(NavCommand::next, c.settings), std::vector{c.expected}) << c.story;
        EXPECT_EQ(keys->posted.size(), c.keyPressed ? 1u : 0u) << c.story;
        EXPECT_EQ(scripts->executed, c.scriptRun ? 1 : 0) << c.story;
    }
}

TEST_F(SlideControllerTest, aScriptResultArrivesAfterPerformReturns)
{
    make(keynote);
    int calls = 0;
    controller->perform(NavCommand::next, {}, [&](NavResult) { ++calls; });
    // The script has already run inline by now; its outcome is still waiting in the event queue,
    // so callers can rely on perform() returning first.
    EXPECT_EQ(calls, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(SlideControllerTest, aScriptResultForAGoneControllerIsDropped)
{
    make(keynote);
    int calls = 0;
    controller->perform(NavCommand::next, {}, [&](NavResult) { ++calls; });
    // The outcome is queued at this point. Delivering it must neither touch the destroyed
    // controller nor call back to a caller who may be gone as well.
    controller.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}

// With its own script thread the outcome still comes back to the main thread.
TEST(SlideControllerThreads, scriptsRunOnTheScriptQueue)
{
    auto workspace = std::make_unique<FakeWorkspace>();
    workspace->front = keynote;
    auto runner = std::make_unique<FakeScriptRunner>();
    FakeScriptRunner *scripts = runner.get();
    // The empty last service leaves the controller to use its own script thread, in place of the
    // inline runner the fixture passes. Real timers and a running event loop are needed here, not
    // the fake clock.
    SlideController controller(SlideController::Services{std::move(workspace), std::make_unique<FakeKeyPoster>(),
                                                         std::move(runner), &QtTimers::shared(), {}});
    std::optional<NavResult> result;
    QThread *completedOn = nullptr;
    controller.perform(NavCommand::next, {}, [&](NavResult r) {
        result = r;
        completedOn = QThread::currentThread();
    });
    ASSERT_TRUE(runEventsUntil([&] { return result.has_value(); })) << "the script's answer never came back";
    EXPECT_EQ(*result, (NavResult{true, "Keynote", "Keynote control", std::nullopt}));
    // Read only once the answer is in, since it concerns work done on the other thread.
    EXPECT_EQ(scripts->threadName, "app.korvani.applescript");
    // The callback must run on the application's thread, whichever thread ran the script.
    EXPECT_EQ(completedOn, QCoreApplication::instance()->thread());
}

TEST_F(SlideControllerTest, eachScriptIsCompiledOncePerAppAndDirection)
{
    make(keynote);
    perform(NavCommand::next);
    perform(NavCommand::next);
    perform(NavCommand::prev);
    workspace->bringForward(powerpoint);
    perform(NavCommand::prev);
    // Four moves need three scripts: keynote forward, used twice, then keynote back and powerpoint
    // back. A script is kept per app and direction, so switching apps must not pick up the other
    // one's.
    EXPECT_EQ(scripts->executed, 4);
    ASSERT_EQ(scripts->created.size(), 3u);
    // The script tests for a running show itself and answers "idle" without one, which sends the
    // controller on to the key press. An exact "ok" is what counts as moved.
    EXPECT_EQ(scripts->created[0], "tell application id \"com.apple.iWork.Keynote\"\n"
                                   "  if playing then\n"
                                   "    show next\n"
                                   "    return \"ok\"\n"
                                   "  end if\n"
                                   "end tell\n"
                                   "return \"idle\"");
    EXPECT_TRUE(scripts->created[1].contains("    show previous\n"));
    EXPECT_EQ(scripts->created[2], "tell application id \"com.microsoft.Powerpoint\"\n"
                                   "  if (count of slide show windows) > 0 then\n"
                                   "    go to previous slide (slide show view of slide show window 1)\n"
                                   "    return \"ok\"\n"
                                   "  end if\n"
                                   "end tell\n"
                                   "return \"idle\"");
}

TEST_F(SlideControllerTest, onlyOtherAppsBecomeTheTarget)
{
    make(impress);
    std::vector<std::optional<RunningApp>> told;
    controller->onTargetChange = [&](const std::optional<RunningApp> &app) { told.push_back(app); };

    // The app in front at creation is remembered without a call.
    workspace->bringForward(thisApp());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(controller->target(), impress);

    workspace->bringForward(keynote);
    workspace->bringForward(thisApp());
    // Two apps came forward but one call was made: the return to this app changes nothing, so
    // keynote remains the target.
    EXPECT_EQ(told, (std::vector<std::optional<RunningApp>>{keynote}));
    EXPECT_EQ(controller->target(), keynote);
}

// LibreOffice's show window has a class no desktop entry names; the name
// comes from its editor's entry, read a moment after the show came forward.
TEST_F(SlideControllerTest, aNameThatComesLateReachesTheTargetEvenAfterItLeftTheFront)
{
    const RunningApp showByClass = otherApp("Soffice", "Soffice", 100);
    // Same identifier and process number as above, with a better name and an icon: the description
    // updates a known app and is not a new one.
    RunningApp showNamed = otherApp("Soffice", "LibreOffice Impress", 100);
    showNamed.icon = QStringLiteral("libreoffice-impress");
    const RunningApp viewer = otherApp("org.gnome.Evince", "Document Viewer", 400);
    const struct
    {
        const char *story;
        std::vector<RunningApp> broughtForward; // before the name comes
        bool showQuit;
        std::vector<RunningApp> told; // as it comes
        std::optional<RunningApp> target;
    } cases[] = {
        {"the show is still in front", {}, false, {showNamed}, showNamed},
        {"our window came forward", {thisApp()}, false, {showNamed}, showNamed},
        {"another slideshow came forward, then our window", {viewer, thisApp()}, false, {}, viewer},
        {"our window came forward, then the show quit", {thisApp()}, true, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        make(showByClass);
        if (c.showQuit)
            workspace->terminatedPids.insert(*showByClass.pid);
        std::vector<RunningApp> told;
        controller->onTargetChange = [&](const std::optional<RunningApp> &app) {
            // Inside the lambda this ends just the current call, which is enough to keep the
            // dereference below from an empty value.
            ASSERT_TRUE(app) << c.story;
            told.push_back(*app);
        };
        for (const RunningApp &app : c.broughtForward)
            workspace->bringForward(app);
        // Bringing the viewer forward reports a target change of its own; it is dropped here so
        // that the list holds what the late name alone causes.
        told.clear();

        workspace->describe(showNamed);
        EXPECT_EQ(told, c.told) << c.story;
        // A late name may refresh the target but not replace it: once the viewer has taken over,
        // or the show has quit, the description must not bring the show back.
        EXPECT_EQ(controller->target(), c.target) << c.story;
        // Nothing new: nothing told.
        told.clear();
        workspace->describe(showNamed);
        EXPECT_TRUE(told.empty()) << c.story;
    }
}

// A result names what was moved as it is known when the move is done, so
// that the name shown with it is not the class it had before.
TEST_F(SlideControllerTest, aNameThatComesWhileAMoveIsOnItsWayNamesItsResult)
{
    const struct
    {
        const char *route;
        RunningApp byClass;
        RunningApp named;
        const char *via;
        // Lets the move finish, once the name is in.
        std::function<void(FakeWorkspace &, FakeTime &)> finish;
    } cases[] = {
        {"a key waiting for the focus", otherApp("Soffice", "Soffice", 100),
         otherApp("Soffice", "LibreOffice Impress", 100), "key press",
         [](FakeWorkspace &workspace, FakeTime &time) {
             // The app comes to the front as it is now described, looked up by its process number
             // 100.
             workspace.front = workspace.descriptions.at(100);
             // Two looks are needed: the first sees the focus, the second confirms it and lets the
             // key go.
             time.advanceMs(2 * SlideController::focusPollMs);
         }},
        {"a script", otherApp(SlideController::keynote, "Keynote", 200),
         otherApp(SlideController::keynote, "Keynote 14", 200), "Keynote control",
         [](FakeWorkspace &, FakeTime &) { QCoreApplication::sendPostedEvents(); }},
    };
    for (const auto &c : cases) {
        make(c.byClass);
        // This app in front forces the key route to wait for the focus. The script route needs no
        // focus, so there the move is held up just by the undelivered outcome.
        workspace->bringForward(thisApp());
        std::vector<NavResult> results;
        controller->perform(NavCommand::next, {}, [&](NavResult r) { results.push_back(r); });
        ASSERT_TRUE(results.empty()) << c.route;

        // The name changes between the request and its result, so a name copied when perform() was
        // called would show up here as the old one.
        workspace->describe(c.named);
        c.finish(*workspace, time);
        EXPECT_EQ(results, (std::vector{NavResult{true, *c.named.name, c.via, std::nullopt}})) << c.route;
    }
}

TEST(SlideScripts, errorNumbersAndAnswersAreClassified)
{
    // Text must match "ok" exactly, so "OK" counts as not playing. An error outweighs the text:
    // -1744 with "ok" is still a refusal. -1745, the number next to the two refusals, is an
    // ordinary failure.
    const struct
    {
        ScriptOutcome outcome;
        ScriptResult expected;
    } cases[] = {
        {{false, std::nullopt, "ok"}, ScriptResult::done},
        {{false, std::nullopt, "OK"}, ScriptResult::notPlaying},
        {{false, std::nullopt, "idle"}, ScriptResult::notPlaying},
        {{false, std::nullopt, std::nullopt}, ScriptResult::notPlaying},
        {{true, -1743, std::nullopt}, ScriptResult::denied},
        {{true, -1744, "ok"}, ScriptResult::denied},
        {{true, -1745, std::nullopt}, ScriptResult::failed},
        {{true, std::nullopt, std::nullopt}, ScriptResult::failed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classify(c.outcome), c.expected) << c.outcome.text.value_or("-").toStdString();
}
