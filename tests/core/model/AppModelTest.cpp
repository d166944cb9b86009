/*
 * Tests AppModel as a whole through ModelRig, which surrounds it with a controllable camera, key
 * poster, workspace, hot key grabber, login item and clock. A test changes one of these, calls the
 * model or feeds it a frame, then reads the outcome from the model, its overlay and the records in
 * Store. Delays elapse through rig.time.advanceMs, and work queued for the main thread runs in
 * rig.pump or sendPostedEvents, so checks on queued results come after those calls. rig.relaunch
 * starts the model again over the same records, which separates what is held in memory from what
 * was stored.
 */
#include "core/model/ModelRig.h"

#include "platform/PlainFile.h"
#include "support/AsOtherUser.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

// Statically linked QML plugins have to be imported by macro, or the engine cannot load their
// modules; the QML test at the end imports Korvani.Core.
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

// The two applications have different process ids, so a test can mark one as terminated while the
// other stays a usable target.
const RunningApp impress = otherApp(QStringLiteral("libreoffice-impress"), QStringLiteral("LibreOffice Impress"), 501);
const RunningApp viewer = otherApp(QStringLiteral("evince"), QStringLiteral("Document Viewer"), 502);

// Sets the type and leaves both optional fields empty, which is all a swipe needs here.
EngineEvent event(const char *type)
{
    return EngineEvent{QString::fromLatin1(type), std::nullopt, std::nullopt};
}

// Fills the presenting half of a frame and leaves the practice half unset. Status and shape are
// the same in each frame, so two frames in a row bring one change of shape at most. The time is
// the caller's choice and does not follow rig.time.
TrackerFrame frameWith(std::vector<EngineEvent> events, double time = 5000)
{
    EngineOutput out;
    out.status = QStringLiteral("point");
    out.shape = QStringLiteral("point");
    out.enabled = true;
    out.events = std::move(events);
    TrackerFrame frame;
    frame.present = out;
    frame.time = time;
    return frame;
}

// Presents with `gestures` counted swipes, then stops.
void presentWith(ModelRig &rig, int gestures)
{
    rig.model->start();
    // The frames lie 100 apart, so three gestures get the times 5000, 5100 and 5200.
    for (int i = 0; i < gestures; ++i)
        rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5000 + i * 100));
    rig.model->stop();
}

// Counts the emissions of one signal.
class SignalCount
{
public:
    // Works for signals with parameters too, since Qt lets a slot take fewer arguments than the
    // signal sends.
    template<typename Sender, typename Signal>
    SignalCount(Sender *sender, Signal signal)
    {
        // With m_context as the receiver, the connection ends when the counter is destroyed, so a
        // later emission cannot touch a dead m_count.
        QObject::connect(sender, signal, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }
    void clear() { m_count = 0; }

private:
    QObject m_context;
    int m_count = 0;
};

// Empty when no label is shown, which is how the timed checks see that a label has gone.
std::optional<QString> overlayLabel(ModelRig &rig)
{
    return rig.model->overlay().state().label();
}

} // namespace

// ---- creation ----

TEST(AppModelCreation, demoConsentActsAsConsentedWithoutStoringIt)
{
    // Demo consent on, no start page and no consent in the store: whatever consent the model
    // reports comes from the demo option.
    ModelRig rig(ModelRig::Options{true, std::nullopt, false});
    EXPECT_TRUE(rig.model->hasConsent());
    EXPECT_FALSE(rig.model->inOnboarding());
    EXPECT_EQ(Store::consent(), std::nullopt);

    // Withdrawing works against the demo consent as well, but for this run alone: with nothing
    // stored, the relaunch with the same option consents again.
    rig.model->withdrawConsent();
    EXPECT_FALSE(rig.model->hasConsent());
    rig.relaunch(ModelRig::Options{true, std::nullopt, false});
    EXPECT_TRUE(rig.model->hasConsent());
}

TEST(AppModelCreation, anInvalidStoredConsentCountsAsNone)
{
    ModelRig rig(ModelRig::Options{false, std::nullopt, false});
    // The time is a current one, so it is the 2 in the first field that makes this record invalid.
    Store::setConsent(Consent{2, Consent::now().at});
    // The record was written past the running model, so a new start is needed to have it read.
    rig.relaunch();
    EXPECT_EQ(rig.model->consent(), std::nullopt);
    EXPECT_TRUE(rig.model->inOnboarding());
}

TEST(AppModelCreation, opensOnTheStartPageOnlyWhenItNamesOne)
{
    // The name has to match exactly, case included: "settings" opens its page, while "Settings"
    // falls back to home just as an unknown name or none does.
    const std::vector<std::pair<std::optional<QString>, Page>> cases = {
        {QStringLiteral("settings"), Page::settings},
        {QStringLiteral("Settings"), Page::home},
        {QStringLiteral("foo"), Page::home},
        {std::nullopt, Page::home},
    };
    for (const auto &[startPage, page] : cases) {
        ModelRig rig(ModelRig::Options{false, startPage, true});
        EXPECT_EQ(rig.model->page(), page) << startPage.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(AppModelCreation, readsPermissionsCamerasAndRecordsAndRegistersTheHotKeys)
{
    ModelRig rig;
    EXPECT_TRUE(rig.model->canPressKeys());
    EXPECT_EQ(rig.model->cameraAuth(), AppModel::CameraAuth::authorised);
    EXPECT_FALSE(rig.model->launchAtLogin());
    ASSERT_EQ(rig.model->cameras().size(), 1u);
    EXPECT_EQ(rig.model->cameras()[0].id, QStringLiteral("/dev/video0"));
    // The callback is set once the grabber has been installed, so this shows that creating the
    // model registered the hot keys without a further call.
    EXPECT_TRUE(rig.grabber->pressed);
    EXPECT_EQ(rig.model->runState(), RunState::off);
}

// Every button that would open a system settings pane has an instruction
// to show in its place.
TEST(AppModelCreation, everyPrivacyPaneHasAnInstruction)
{
    ModelRig rig;
    rig.keys->allowed = false;
    // The model has to see the loss of key presses first, because the accessibility row expects
    // the text that explains it. An anchor the model does not know gives an empty string.
    rig.model->refreshPermissions();
    const struct {
        const char *anchor;
        QString notice;
    } cases[] = {
        {"Privacy_Camera", TrackerError::denied().message()},
        {"Privacy_Accessibility", "Korvani cannot press keys here: this X11 session has no XTEST extension."},
        {"Privacy_Automation", "Korvani changes slides here by key press; nothing to allow."},
        {"Privacy_Unknown", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rig.model->privacyNotice(QString::fromLatin1(c.anchor)), c.notice) << c.anchor;
}

// Without key presses the model names what is missing, wherever it is said:
// the permission's instruction, the start warning and the reason the pages
// bind to; once keys can be pressed there is no reason.
TEST(AppModelPermissions, withoutKeyPressesTheReasonNamesWhatIsMissing)
{
    const struct
    {
        bool x11;
        QString why;
    } cases[] = {
        {true, "Korvani cannot press keys here: this X11 session has no XTEST extension."},
        {false, "Korvani can press keys only in an X11 session (XTEST is missing here)."},
    };
    for (const auto &c : cases) {
        // Adds the row's description to the failures in this pass, as both rows run the same
        // checks.
        SCOPED_TRACE(c.x11 ? "X11 without XTEST" : "not X11");
        ModelRig rig;
        rig.keys->allowed = false;
        rig.keys->x11 = c.x11;
        // Both flags are set before this call, so the model picks up the permission and the kind
        // of session together.
        rig.model->refreshPermissions();
        EXPECT_FALSE(rig.model->canPressKeys());
        EXPECT_EQ(rig.model->noKeyPresses(), c.why);
        EXPECT_EQ(rig.model->privacyNotice(QStringLiteral("Privacy_Accessibility")), c.why);
        rig.model->start();
        // The warning is the same reason with one sentence added, so a change to the wording of
        // the reason shows in all three places.
        EXPECT_EQ(rig.model->warning(), c.why + " The laser and spotlight work meanwhile.");
        rig.keys->allowed = true;
        rig.model->refreshPermissions();
        // The refresh alone clears the reason and the warning; presenting goes on and start is not
        // called again.
        EXPECT_EQ(rig.model->noKeyPresses(), QString());
        EXPECT_EQ(rig.model->warning(), std::nullopt);
    }
}

// ---- settings ----

TEST(AppModelSettings, anEqualRecordPublishesButNeitherStoresNorApplies)
{
    ModelRig rig;
    KorvaniSettings stored;
    // Makes the stored record differ from the model's. If setting an equal record wrote to the
    // store, the sensitivity of 5 would be overwritten and the last check would fail.
    stored.sensitivity = 5;
    Store::setSettings(stored); // behind the model's back
    SignalCount changed(rig.model.get(), &AppModel::settingsChanged);
    SignalCount laser(&rig.model->overlay().state(), &OverlayState::laserColorChanged);

    rig.model->setSettings(rig.model->settings());
    // The signal goes out although nothing changed, so a listener can read the value again, while
    // the overlay's colour signal stays silent because nothing was applied.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(laser.count(), 0);
    EXPECT_EQ(Store::settings(), stored);
}

TEST(AppModelSettings, aChangedRecordIsStoredAndApplied)
{
    ModelRig rig;
    KorvaniSettings changed = rig.model->settings();
    changed.laserColor = QStringLiteral("#2fbf5b");
    changed.hud = false;
    rig.model->setSettings(changed);
    EXPECT_EQ(Store::settings(), changed);
    // The hex pairs of "#2fbf5b" become red 47, green 191 and blue 91 in the overlay.
    EXPECT_EQ(rig.model->overlay().state().laserColor(), QColor(0x2f, 0xbf, 0x5b));
    EXPECT_FALSE(rig.model->overlay().state().hud());

    rig.model->resetSettings();
    // Resetting also writes the defaults to the store, so the changed record does not return at
    // the next start.
    EXPECT_EQ(Store::settings(), KorvaniSettings());
}

// ---- starting and stopping ----

TEST(AppModelSessions, startingWithoutConsentOpensTheFirstRunFlowAndSaysWhy)
{
    ModelRig rig(ModelRig::Options{false, std::nullopt, false});
    int opened = 0;
    rig.model->openMainWindow = [&] { ++opened; };
    // Called before consent exists, so the checks after the hot key show where the refused start
    // leaves the user.
    rig.model->finishOnboarding();
    rig.pressHotKey(HotKeys::toggleId);
    EXPECT_TRUE(rig.model->inOnboarding());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rig.app->activations, 1);
    EXPECT_FALSE(rig.model->running());
    // Said beside the consent button, and gone once consent is given.
    EXPECT_EQ(rig.model->message(), QStringLiteral("Finish the one-minute setup first."));
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("consent"));
    rig.model->giveConsent();
    // Giving consent removes the message tied to "consent"; the user does not have to dismiss it.
    EXPECT_EQ(rig.model->message(), std::nullopt);
}

TEST(AppModelSessions, refusalsLeaveOnlyAMessage)
{
    {
        ModelRig rig;
        rig.camera->accessState = CameraAccess::denied;
        // The camera's answer changed after the model was created, so it is passed on before start
        // is tried.
        rig.model->refreshPermissions();
        rig.model->start();
        EXPECT_FALSE(rig.model->running());
        EXPECT_EQ(rig.model->message(), TrackerError::denied().message());
    }
    {
        ModelRig rig;
        // Practising refuses a start and carries on. The other way round is different:
        // beginPractice ends a running presentation, as
        // enteringThePracticeZoneStopsAndRecordsFirst shows.
        rig.model->beginPractice();
        rig.model->start();
        EXPECT_FALSE(rig.model->running());
        EXPECT_EQ(rig.model->message(), QStringLiteral("Leave the Practice Zone to start presenting."));
    }
}

TEST(AppModelSessions, aHandModelThatCannotBeUsedRefusesStartAndNothingClaimsToBeOn)
{
    const struct
    {
        bool missing;
        const char *message;
    } cases[] = {
        {false, "Hand tracking could not start: the hand model hand_landmark_full.tflite is damaged; reinstall Korvani."},
        {true, "Hand tracking could not start: the hand model hand_landmark_full.tflite is missing; reinstall Korvani."},
    };
    for (const auto &c : cases) {
        ModelRig::Options options;
        // The flag picks the wording: false gives "is damaged", true gives "is missing", both with
        // the name of the file.
        options.modelProblem = HandModelProblem{"hand_landmark_full.tflite", c.missing};
        ModelRig rig(options);
        int runStates = 0;
        // Counts changes instead of reading the final state, so a run state that went on and
        // straight back off would be caught as well.
        QObject::connect(rig.model.get(), &AppModel::runStateChanged, [&] { ++runStates; });
        rig.model->start();
        // Lets queued work finish before the checks, so that a late claim to be on would be seen
        // too.
        rig.pump();
        EXPECT_FALSE(rig.model->running()) << c.message;
        EXPECT_EQ(runStates, 0) << "the state never read on";
        EXPECT_FALSE(rig.model->cameraOn()) << c.message;
        EXPECT_EQ(rig.model->overlay().panel(), nullptr) << "no \"Korvani on\" label";
        EXPECT_EQ(rig.model->message(), QString::fromUtf8(c.message));

        // The Practice Zone, which needs hands too, hears the same.
        ModelRig practice(options);
        // A second rig keeps this message apart from the one the refused start left behind.
        practice.model->beginPractice();
        practice.pump();
        EXPECT_FALSE(practice.model->cameraOn());
        EXPECT_EQ(practice.model->message(), QString::fromUtf8(c.message));
    }
}

TEST(AppModelSessions, startPresentsOnTheTargetAndStartsTheCamera)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    EXPECT_TRUE(rig.model->running());
    EXPECT_EQ(rig.model->runState(), RunState::on);
    // The target was in front before start, so start takes it from the workspace without waiting
    // for another change of window.
    EXPECT_EQ(rig.model->live().targetApp, QStringLiteral("LibreOffice Impress"));
    EXPECT_EQ(overlayLabel(rig), QStringLiteral("Korvani on"));
    EXPECT_EQ(rig.model->warning(), std::nullopt);
    // The camera's part runs through the queue, so cameraOn is read after pump, here and again
    // after stop.
    rig.pump();
    EXPECT_TRUE(rig.model->cameraOn());

    rig.model->stop();
    rig.pump();
    EXPECT_FALSE(rig.model->cameraOn());
    // Stopping removes the whole panel, not just its label.
    EXPECT_EQ(rig.model->overlay().panel(), nullptr);
}

// A Practice Zone page whose window is minimised does not practise, so a hot
// key may start; the window must not come back on that page, whose showing
// would end the talk.
TEST(AppModelSessions, startingFromAnUnseenPracticePageComesBackOnHome)
{
    ModelRig rig;
    // Setting the page does not begin practising. That is why start is accepted here, while after
    // beginPractice it is refused.
    rig.model->setPage(Page::practice);
    rig.model->start();
    EXPECT_TRUE(rig.model->running());
    EXPECT_EQ(rig.model->page(), Page::home);
}

TEST(AppModelSessions, startingWithoutKeyPostingWarnsAndStillPresents)
{
    ModelRig rig;
    rig.keys->allowed = false;
    // No refresh comes between the change and this call, so start itself has to notice that keys
    // cannot be pressed.
    rig.model->start();
    EXPECT_TRUE(rig.model->running());
    ASSERT_TRUE(rig.model->warning());
    EXPECT_TRUE(rig.model->warning()->contains(QStringLiteral("press keys")));
}

TEST(AppModelSessions, hideOnStartPutsTheWindowsAwayLaterOnlyWhilePresenting)
{
    ModelRig rig;
    rig.model->start();
    // The windows go away 350 ms after start: still there at 349 ms, hidden once a millisecond
    // later.
    rig.time.advanceMs(349);
    EXPECT_EQ(rig.app->hides, 0);
    rig.time.advanceMs(1);
    EXPECT_EQ(rig.app->hides, 1);
    rig.model->stop();

    // Stopped in the meantime, by the user or by a camera that failed: the
    // window stays with its message.
    rig.model->start();
    rig.model->stop();
    // Well past the 350 ms delay, so a hide left over from the stopped presentation would have
    // raised the count.
    rig.time.advanceMs(1000);
    EXPECT_EQ(rig.app->hides, 1);
    rig.model->start();
    // The failure stops presenting, which has to cancel the pending hide just as stop does;
    // otherwise the window would vanish together with the message that explains it.
    rig.model->handleError(TrackerError::failed(QStringLiteral("no frames")));
    rig.time.advanceMs(1000);
    EXPECT_EQ(rig.app->hides, 1);
    EXPECT_TRUE(rig.model->message());

    // Not in front: nothing to put away.
    rig.app->active = false;
    // The delay runs out while presenting this time, so it is the inactive application that keeps
    // the count at 1.
    rig.model->start();
    rig.time.advanceMs(1000);
    EXPECT_EQ(rig.app->hides, 1);
}

TEST(AppModelSessions, stopCountsAndRecordsByTheNumberOfGestures)
{
    // One row of expectations: how many recent sessions are listed, in memory and in the store,
    // and how many presentations count as good.
    struct Case
    {
        int gestures;
        size_t recents;
        qint64 good;
    };
    // No gestures leave no trace, four give a recent session that is not yet a good one, and five
    // reach the number at which a presentation counts as good.
    for (const Case c : {Case{0, 0, 0}, Case{4, 1, 0}, Case{5, 1, 1}}) {
        // Each row needs a rig of its own, since recents and the good count add up from one
        // presentation to the next.
        ModelRig rig;
        rig.present(impress);
        presentWith(rig, c.gestures);
        EXPECT_EQ(rig.model->recents().size(), c.recents) << c.gestures;
        EXPECT_EQ(rig.model->stats().goodSessions, c.good) << c.gestures;
        EXPECT_EQ(Store::recents().size(), c.recents) << c.gestures;
    }
}

TEST(AppModelSessions, stopWhenIdleChangesAndWritesNothing)
{
    // Stopping is allowed when nothing runs and has to stay silent; a signal from either list
    // would make the sum differ from zero.
    ModelRig rig;
    SignalCount running(rig.model.get(), &AppModel::runningChanged);
    SignalCount recents(rig.model.get(), &AppModel::recentsChanged);
    rig.model->stop();
    EXPECT_EQ(running.count() + recents.count(), 0);
}

TEST(AppModelSessions, aRecentSessionNamesTheLastTargetAndTheFirstIdentifier)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    // The length of a session follows the wall clock and not rig.time, so 90 seconds added here
    // become the duration of 90 below.
    rig.wallClock = rig.wallClock.addSecs(90);
    rig.present(viewer); // the target changes during the presentation
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    rig.model->stop();
    ASSERT_EQ(rig.model->recents().size(), 1u);
    const RecentSession &session = rig.model->recents()[0];
    EXPECT_EQ(session.app, QStringLiteral("Document Viewer"));
    // The two fields come from different moments: the name follows the last target, Document
    // Viewer, while the identifier stays that of the first, libreoffice-impress.
    EXPECT_EQ(session.bundleID, QStringLiteral("libreoffice-impress"));
    EXPECT_EQ(session.duration, 90);
    EXPECT_EQ(session.gestures, 1);
}

// The show came forward before its desktop entry was read, and was left for
// our window before the name came.
TEST(AppModelSessions, aNameThatComesLateIsShownAndRecordedForTheTarget)
{
    ModelRig rig;
    rig.present(otherApp(QStringLiteral("Soffice"), QStringLiteral("Soffice"), 503));
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    ASSERT_EQ(rig.model->live().targetApp, QStringLiteral("Soffice"));
    // Our own window coming to the front does not replace the target, so the late name still has a
    // target to belong to.
    rig.present(thisApp());

    // Identifier and process id 503 are the same as before and only the name differs; the model
    // applies it although that application is no longer in front.
    rig.workspace->describe(otherApp(QStringLiteral("Soffice"), QStringLiteral("LibreOffice Impress"), 503));
    EXPECT_EQ(rig.model->live().targetApp, QStringLiteral("LibreOffice Impress"));
    rig.model->stop();
    ASSERT_EQ(rig.model->recents().size(), 1u);
    EXPECT_EQ(rig.model->recents()[0].app, QStringLiteral("LibreOffice Impress"));
    // The late description changes the recorded name but not the identifier.
    EXPECT_EQ(rig.model->recents()[0].bundleID, QStringLiteral("Soffice"));
}

TEST(AppModelSessions, ninePresentationsKeepNineInMemoryAndEightStored)
{
    ModelRig rig;
    rig.present(impress);
    for (int i = 0; i < 9; ++i)
        presentWith(rig, 1);
    // The list in memory is not cut during a run, while the store keeps eight; the ninth session
    // is gone after the relaunch, which reads the stored ones.
    EXPECT_EQ(rig.model->recents().size(), 9u);
    EXPECT_EQ(Store::recents().size(), 8u);
    rig.relaunch();
    EXPECT_EQ(rig.model->recents().size(), 8u);

    rig.model->clearRecents();
    // Clearing has to reach the store too, or the sessions would come back at the next start.
    EXPECT_TRUE(Store::recents().empty());
}

TEST(AppModelSessions, pausingAndResumingClearThePointerAndSayWhichItIs)
{
    ModelRig rig;
    // Pausing needs a running presentation; without one the call changes nothing, so a later start
    // does not begin paused.
    rig.model->togglePause(); // not presenting: nothing
    EXPECT_FALSE(rig.model->paused());

    rig.model->start();
    // Puts a laser point on the overlay directly, so that its removal by the pause can be seen.
    rig.model->overlay().state().setLaser(Pt{0.5, 0.5});
    rig.model->togglePause();
    EXPECT_EQ(rig.model->runState(), RunState::paused);
    EXPECT_EQ(rig.model->overlay().state().laser(), std::nullopt);
    EXPECT_EQ(rig.model->overlay().state().status(), QStringLiteral("idle"));
    EXPECT_EQ(overlayLabel(rig), QStringLiteral("Gestures paused · Alt+Shift+P to resume"));
    // The label stays for 3000 ms: still shown at 2999 ms and gone one millisecond later. The
    // pause itself goes on.
    rig.time.advanceMs(2999);
    EXPECT_TRUE(overlayLabel(rig));
    rig.time.advanceMs(1);
    EXPECT_FALSE(overlayLabel(rig));

    // Resuming puts up its own label; the one from the pause has already run out.
    rig.model->togglePause();
    EXPECT_EQ(rig.model->runState(), RunState::on);
    EXPECT_EQ(overlayLabel(rig), QStringLiteral("Gestures on"));

    // A frame while paused is neither drawn nor counted.
    rig.model->togglePause();
    // The frame carries a swipe, so a count of zero shows that the pause held it back and not that
    // there was nothing to count.
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    EXPECT_EQ(rig.model->live().events, 0);
}

TEST(AppModelSessions, enteringThePracticeZoneStopsAndRecordsFirst)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    rig.model->beginPractice();
    EXPECT_FALSE(rig.model->running());
    EXPECT_TRUE(rig.model->practicing());
    // Checked before any queued work runs, so the presentation has been recorded by the time
    // beginPractice returns.
    EXPECT_EQ(rig.model->recents().size(), 1u);
    rig.pump();
    // The camera is on again for practising, although ending the presentation gave it up.
    EXPECT_TRUE(rig.model->cameraOn());

    rig.model->endPractice();
    rig.pump();
    EXPECT_FALSE(rig.model->practicing());
    EXPECT_FALSE(rig.model->cameraOn());
}

TEST(AppModelSessions, withoutConsentNoOneOpensTheCamera)
{
    // Presenting, practising and the camera check (a practice tab) all ask
    // the model; none gets the camera before consent.
    const std::pair<const char *, std::function<void(AppModel &)>> askers[] = {
        {"presenting", [](AppModel &model) { model.start(); }},
        {"practising", [](AppModel &model) { model.beginPractice(); }},
    };
    for (const auto &[who, ask] : askers) {
        ModelRig rig(ModelRig::Options{false, std::nullopt, false});
        ask(*rig.model);
        rig.pump();
        EXPECT_TRUE(rig.camera->opened.isEmpty()) << who;
        // Either no session was created, or one was created and received no command; both mean
        // that the camera was left alone.
        EXPECT_TRUE(!rig.camera->session || rig.camera->session->log.isEmpty()) << who;
        EXPECT_FALSE(rig.model->practicing()) << who;
        EXPECT_FALSE(rig.model->cameraOn()) << who;
    }

    // Consent withdrawn while practising: the camera goes off with it.
    ModelRig rig;
    rig.model->beginPractice();
    rig.pump();
    // The camera has to be on at this point, or finding it off after the withdrawal would prove
    // nothing.
    ASSERT_TRUE(rig.model->cameraOn());
    rig.model->withdrawConsent();
    rig.pump();
    EXPECT_FALSE(rig.model->practicing());
    EXPECT_FALSE(rig.model->cameraOn());
}

TEST(AppModelSessions, switchingTheCameraStoresItAndRestartsARunningCamera)
{
    ModelRig rig;
    // A second camera is added next to /dev/video0, so there is something to switch to.
    rig.camera->deviceList.push_back({QStringLiteral("/dev/video2"), QStringLiteral("USB"), false});
    rig.model->start();
    // Gets the first camera running, since the restart is what this test is after.
    rig.pump();
    rig.model->switchCamera(QStringLiteral("/dev/video2"));
    rig.pump();
    EXPECT_EQ(Store::settings().cameraID, QStringLiteral("/dev/video2"));
    // Looks at the last entry alone, because a restart may log other steps before the new start.
    EXPECT_EQ(rig.camera->session->log.last(), QStringLiteral("start /dev/video2"));
}

// ---- the presenting loop ----

TEST(AppModelLoop, aSwipePressesTheKeyInTheTargetAndFlashesTheChip)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    // SWIPE_RIGHT becomes one press of the right arrow key, posted while the frame is handled,
    // without a pump.
    EXPECT_EQ(rig.keys->posted, (std::vector<PostedKey>{PostedKey::right}));
    EXPECT_TRUE(rig.model->overlay().state().nav());
    EXPECT_EQ(rig.model->live().events, 1);
    EXPECT_EQ(rig.model->live().lastEvent, QStringLiteral("SWIPE_RIGHT"));
    // The route is known once a slide has been moved; it tells the presenter how the application
    // was reached.
    EXPECT_EQ(rig.model->live().via, QStringLiteral("key press"));
}

TEST(AppModelLoop, whenTheSlideshowQuitsNoKeyGoesIntoKorvaniAndThePresenterIsTold)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5000));
    // The slideshow must have been reached once, so that the model has a former target it could
    // wrongly keep using.
    ASSERT_EQ(rig.keys->posted.size(), 1u);
    rig.time.advanceMs(5000); // the chip of that slide is gone

    // The slideshow quits; Korvani's Settings come to the front with the
    // sensitivity slider focused, which a key would move.
    rig.workspace->terminatedPids.insert(*impress.pid);
    rig.present(thisApp());
    // Imitates a focused slider: a key posted while our own window is in front raises the
    // sensitivity by one. A stray key would then show up in the settings as well as in the count.
    rig.keys->onPost = [&] {
        if (rig.workspace->front && isThisApp(*rig.workspace->front)) {
            KorvaniSettings moved = rig.model->settings();
            moved.sensitivity += 1;
            rig.model->setSettings(moved);
        }
    };
    const KorvaniSettings before = rig.model->settings();
    // Two swipes in a row, to show that the second is held back like the first.
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5100));
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5200));

    // The one key press is still the one from time 5000.
    EXPECT_EQ(rig.keys->posted.size(), 1u);
    EXPECT_EQ(rig.model->settings(), before);
    EXPECT_EQ(Store::settings(), before);
    const QString told = QStringLiteral("No slideshow to move: click into your presentation, then go on.");
    EXPECT_EQ(rig.model->warning(), told);
    EXPECT_EQ(overlayLabel(rig), QStringLiteral("No slideshow to move · click into your presentation"));
    // The chip of the first slide ran out earlier, so its absence shows that the two failed swipes
    // did not flash it again.
    EXPECT_FALSE(rig.model->overlay().state().nav());
    EXPECT_EQ(rig.model->live().events, 1); // only the swipe that moved a slide
    EXPECT_TRUE(rig.model->running());

    // The presenter clicks into another slideshow: the next swipe goes there
    // and the warning goes with it.
    rig.present(viewer);
    // A swipe that reaches a slideshow clears the warning by itself; the presenter has nothing to
    // confirm.
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5300));
    EXPECT_EQ(rig.keys->posted.size(), 2u);
    EXPECT_EQ(rig.model->warning(), std::nullopt);
    EXPECT_TRUE(rig.model->overlay().state().nav());
    EXPECT_EQ(rig.model->live().events, 2);

    // Told again, then presenting stops: nothing is left to click into.
    rig.workspace->terminatedPids.insert(*viewer.pid);
    rig.present(thisApp());
    rig.model->handleFrame(frameWith({event("SWIPE_LEFT")}, 5400));
    EXPECT_EQ(rig.model->warning(), told);
    rig.model->stop();
    EXPECT_EQ(rig.model->warning(), std::nullopt);
    ASSERT_EQ(rig.model->recents().size(), 1u);
    // Five swipes were made and two recorded: those at 5000 and 5300 moved a slide, while those at
    // 5100, 5200 and 5400 found none to move.
    EXPECT_EQ(rig.model->recents()[0].gestures, 2);
}

TEST(AppModelLoop, aRefusedKeyPressWarnsAndLabelsUntilPermissionComes)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    // Key presses are taken away after start, so the warning below is not the one that start
    // itself gives.
    rig.keys->allowed = false;
    rig.model->refreshPermissions();
    rig.model->handleFrame(frameWith({event("SWIPE_LEFT")}));
    ASSERT_TRUE(rig.model->warning());
    EXPECT_TRUE(rig.model->warning()->contains(QStringLiteral("press keys")));
    EXPECT_EQ(overlayLabel(rig), QStringLiteral("Allow key presses in Settings"));
    // The overlay label lasts 2400 ms at most, while the warning stays until the permission
    // returns.
    rig.time.advanceMs(2400);
    EXPECT_FALSE(overlayLabel(rig));

    // The permission timer sees the permission come, within 1.5 s.
    rig.keys->allowed = true;
    rig.time.advanceMs(1500);
    EXPECT_TRUE(rig.model->canPressKeys());
    EXPECT_EQ(rig.model->warning(), std::nullopt);
}

TEST(AppModelLoop, theReadoutIsWrittenOnlyWhenItChanges)
{
    ModelRig rig;
    SignalCount live(rig.model.get(), &AppModel::liveChanged);
    // One report changing all it reports is published once.
    rig.model->handleStatus(TrackerStatus{30, 12, QStringLiteral("ok")});
    // Frame rate, detection time and light class change together here, so three separate emissions
    // would fail this check.
    EXPECT_EQ(live.count(), 1);
    rig.model->handleStatus(TrackerStatus{30, 12, QStringLiteral("ok")});
    EXPECT_EQ(live.count(), 1);
    EXPECT_EQ(rig.model->live().fps, 30);

    rig.model->start();
    // Drops what start itself published, so that just the two frames are counted.
    live.clear();
    rig.model->handleFrame(frameWith({}, 10'000));
    // Differs from the previous frame in its time alone, which is not part of the readout and so
    // publishes nothing.
    rig.model->handleFrame(frameWith({}, 10'100));
    EXPECT_EQ(live.count(), 1); // the shape, once
}

TEST(AppModelLoop, aStallOnlyWarnsWhileOtherCameraFailuresStopPresenting)
{
    ModelRig rig;
    rig.model->start();
    // A stall may pass, so presenting goes on and the message is all the user sees of it.
    rig.model->handleError(TrackerError::stalled());
    EXPECT_TRUE(rig.model->running());
    EXPECT_EQ(rig.model->message(), TrackerError::stalled().message());

    // A lost camera does not come back by itself: presenting ends, the overlay goes, and this
    // message replaces the one about the stall.
    rig.model->handleError(TrackerError::lost());
    EXPECT_FALSE(rig.model->running());
    EXPECT_EQ(rig.model->overlay().panel(), nullptr);
    EXPECT_EQ(rig.model->message(), TrackerError::lost().message());
}

TEST(AppModelLoop, practiceFramesGoToTheSinkAndLeaveTheOverlayAlone)
{
    ModelRig rig;
    std::vector<double> fed;
    // Set before practice begins, so that the first frame already has somewhere to go.
    rig.model->practiceSink = [&](const TrackerFrame &frame) { fed.push_back(frame.time); };
    rig.model->beginPractice();
    // The swipe sits in the presenting half of the frame, yet no key is posted: practising decides
    // where a frame goes, not what the frame holds.
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 1));
    rig.model->handleFrame(frameWith({}, 2));
    EXPECT_EQ(fed, (std::vector<double>{1, 2}));
    EXPECT_TRUE(rig.keys->posted.empty());
    EXPECT_EQ(rig.model->live().events, 0);
}

TEST(AppModelLoop, theTargetFollowsOnlyWhilePresenting)
{
    ModelRig rig;
    rig.present(viewer);
    // An application in front is not a target until a presentation starts.
    EXPECT_EQ(rig.model->live().targetApp, std::nullopt);
    rig.model->start();
    rig.present(impress);
    EXPECT_EQ(rig.model->live().targetApp, QStringLiteral("LibreOffice Impress"));
}

TEST(AppModelLoop, aSlideshowThatQuitNoLongerReadsAsTheTarget)
{
    // How the model comes to see that LibreOffice quit while Korvani's own
    // window is in front: a swipe finds nothing to move, or the next look at
    // the screen finds no target.
    const std::pair<const char *, std::function<void(ModelRig &)>> ways[] = {
        {"a swipe", [](ModelRig &rig) { rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5100)); }},
        {"the screen poll", [](ModelRig &rig) { rig.time.advanceMs(AppModel::screenIntervalMs); }},
    };
    for (const auto &[way, notice] : ways) {
        ModelRig rig;
        rig.present(impress);
        rig.model->start();
        rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5000));
        // Target and route have to be set first, or finding them empty later would say nothing.
        ASSERT_EQ(rig.model->live().targetApp, QStringLiteral("LibreOffice Impress")) << way;
        ASSERT_EQ(rig.model->live().via, QStringLiteral("key press")) << way;

        // The process is marked as gone before our window comes forward. Were it still alive, it
        // would stay the target, as the test with the late name shows.
        rig.workspace->terminatedPids.insert(*impress.pid);
        rig.present(thisApp());
        notice(rig);
        EXPECT_EQ(rig.model->live().targetApp, std::nullopt) << way;
        // Route and target go together, so the readout never names a way to reach an application
        // that has quit.
        EXPECT_EQ(rig.model->live().via, std::nullopt) << way;

        // The presentation is still recorded under the slideshow it moved.
        rig.model->stop();
        ASSERT_EQ(rig.model->recents().size(), 1u) << way;
        EXPECT_EQ(rig.model->recents()[0].app, QStringLiteral("LibreOffice Impress")) << way;
    }
}

TEST(AppModelLoop, aRouteIsForgottenWithTheApplicationItWasUsedWith)
{
    ModelRig rig;
    rig.present(impress);
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}, 5000));
    rig.present(impress); // clicked into again: the same route
    EXPECT_EQ(rig.model->live().via, QStringLiteral("key press"));
    rig.present(viewer);
    EXPECT_EQ(rig.model->live().targetApp, QStringLiteral("Document Viewer"));
    // The route belonged to the previous application. It stays empty until a swipe has moved
    // something in the new one.
    EXPECT_EQ(rig.model->live().via, std::nullopt);
}

// An engine whose practice state reports a swipe at every 100th update.
const char *everyHundredthSwipes = R"JS(
var updates = 0;
var KorvaniHost = {
    configure: function () {}, reset: function () {},
    update: function (i, pts, score, now) {
        updates += 1;
        return JSON.stringify({ phase: i, status: "idle", shape: "none", enabled: true, laser: false,
                                events: updates % 100 === 0 ? [{ type: "SWIPE_RIGHT" }] : [] });
    }
};
)JS";

TEST(AppModelLoop, aStalledMainThreadHoldsFewFramesAndLosesNoEvent)
{
    // The fourth option replaces the engine's script with the one above, which makes the number of
    // events predictable.
    ModelRig rig(ModelRig::Options{false, std::nullopt, true, QString::fromLatin1(everyHundredthSwipes)});
    std::vector<TrackerFrame> received;
    rig.model->practiceSink = [&](const TrackerFrame &frame) { received.push_back(frame); };
    rig.model->beginPractice();
    rig.pump();
    ASSERT_TRUE(rig.model->cameraOn());

    // The main thread is busy while the camera delivers a thousand frames.
    for (int i = 0; i < 1005; ++i)
        rig.deliverFrame();
    // Runs what is already posted to this thread. The newest frame is still held back at this
    // point and comes with the pump below.
    QCoreApplication::sendPostedEvents();
    // What waited for it: four frames, and the ten that carry an event.
    EXPECT_EQ(received.size(), 14u);

    rig.pump(); // the main thread catches up
    int events = 0;
    // A frame without a practice state counts as no events, so the sum does not read through an
    // empty value.
    for (const TrackerFrame &frame : received)
        events += frame.practice ? int(frame.practice->events.size()) : 0;
    // Updates 100, 200 and so on up to 1000 each carry a swipe, which makes ten among 1005 frames;
    // the last five add none.
    EXPECT_EQ(events, 10);
    EXPECT_EQ(received.size(), 15u); // and the newest frame
}

// ---- permissions, consent, login item ----

TEST(AppModelPermissions, aGrantedKeyPermissionClearsOnlyAKeyPressWarning)
{
    {
        ModelRig rig;
        rig.keys->allowed = false;
        rig.model->refreshPermissions();
        // This warning is about key presses, so the permission that arrives next is allowed to
        // clear it.
        rig.model->start();
        rig.keys->allowed = true;
        rig.model->refreshPermissions();
        EXPECT_TRUE(rig.model->canPressKeys());
        EXPECT_EQ(rig.model->warning(), std::nullopt);
    }
    {
        // Keynote refuses control; the key press goes through with a warning
        // about Automation, which a new key permission leaves alone.
        ModelRig rig;
        // This application is controlled by script first, so the swipe takes another path than the
        // plain key press.
        rig.present(otherApp(SlideController::keynote, QStringLiteral("Keynote")));
        rig.scripts->outcome = ScriptOutcome{true, -1743, std::nullopt};
        rig.model->start();
        rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
        QCoreApplication::sendPostedEvents(); // the script's result
        ASSERT_TRUE(rig.model->warning());
        EXPECT_FALSE(rig.model->warning()->contains(QStringLiteral("press keys")));
        // The slide did move in spite of the warning, and the label says so.
        EXPECT_EQ(overlayLabel(rig), QStringLiteral("Slide changed"));
        // The permission is taken away and given back, so that the second refresh sees a real
        // change; an unchanged one would not test whether the other warning survives.
        rig.keys->allowed = false;
        rig.model->refreshPermissions();
        rig.keys->allowed = true;
        rig.model->refreshPermissions();
        EXPECT_TRUE(rig.model->canPressKeys());
        EXPECT_TRUE(rig.model->warning());
    }
}

TEST(AppModelPermissions, anUnchangedRefreshPublishesNothing)
{
    ModelRig rig;
    SignalCount keys(rig.model.get(), &AppModel::canPressKeysChanged);
    SignalCount auth(rig.model.get(), &AppModel::cameraAuthChanged);
    SignalCount login(rig.model.get(), &AppModel::launchAtLoginChanged);
    // Ten times the 1500 ms that are enough below for the model to notice a change, so the
    // permissions have been looked at repeatedly by then.
    rig.time.advanceMs(15'000);
    EXPECT_EQ(keys.count() + auth.count() + login.count(), 0);

    rig.keys->allowed = false;
    rig.time.advanceMs(1500);
    EXPECT_FALSE(rig.model->canPressKeys());
    // Nothing is being presented, so the loss of the permission changes the state without a
    // warning.
    EXPECT_EQ(rig.model->warning(), std::nullopt);
}

TEST(AppModelPermissions, aRefusedLoginItemSaysWhyAndShowsTheRealStatus)
{
    ModelRig rig;
    // A plain string counts as a refusal by the system, which puts "Linux didn't allow that: " in
    // front of it.
    rig.login->refusal = QStringLiteral("Permission denied");
    rig.model->setLaunchAtLogin(true);
    EXPECT_EQ(rig.model->message(), QStringLiteral("Linux didn't allow that: Permission denied"));
    // The model reports what the login item really is, not what was asked for.
    EXPECT_FALSE(rig.model->launchAtLogin());

    // Korvani's own refusal is said in its own words: Linux refused nothing.
    const QString own = QStringLiteral("Korvani left the entry alone: it is a symbolic link.");
    // The same kind of refusal marked as our own; the message is then used word for word, without
    // the prefix.
    rig.login->refusal = LoginItem::Refusal(own, LoginItem::Refusal::By::korvani);
    rig.model->setLaunchAtLogin(true);
    EXPECT_EQ(rig.model->message(), own);

    rig.login->refusal.reset();
    rig.model->setLaunchAtLogin(true);
    // An earlier refusal leaves nothing behind that would stop a later attempt.
    EXPECT_TRUE(rig.model->launchAtLogin());
}

TEST(AppModelPermissions, theCameraAnswerRefreshesOnTheMainThread)
{
    ModelRig rig;
    rig.model->requestCamera();
    // The rig holds the answer back, which lets the test decide when the user has replied.
    ASSERT_TRUE(rig.camera->pendingAnswer);
    // Set before the answer is given, because the refresh reads the camera's access state again.
    rig.camera->accessState = CameraAccess::denied;
    rig.camera->pendingAnswer(false);
    // Still the old value: the answer is only queued for the main thread, as a camera backend may
    // reply from another one. Running the posted events then makes the state change visible.
    EXPECT_EQ(rig.model->cameraAuth(), AppModel::CameraAuth::authorised);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.model->cameraAuth(), AppModel::CameraAuth::denied);
}

TEST(AppModelConsent, givingStoresItAndWithdrawingStopsAndForgets)
{
    ModelRig rig(ModelRig::Options{false, std::nullopt, false});
    rig.model->giveConsent();
    EXPECT_TRUE(rig.model->hasConsent());
    // Consent alone does not end the first-run flow; finishOnboarding does.
    EXPECT_TRUE(rig.model->inOnboarding());
    EXPECT_EQ(Store::consent(), rig.model->consent());
    // Moves away from home first, so that the return to home below is the work of
    // finishOnboarding.
    rig.model->setPage(Page::about);
    rig.model->finishOnboarding();
    EXPECT_FALSE(rig.model->inOnboarding());
    EXPECT_EQ(rig.model->page(), Page::home);

    rig.present(impress);
    rig.model->start();
    rig.model->handleFrame(frameWith({event("SWIPE_RIGHT")}));
    rig.model->withdrawConsent();
    EXPECT_FALSE(rig.model->running());
    // Withdrawing stops the presentation in the usual way, so it is still recorded; it is the
    // consent that is forgotten.
    EXPECT_EQ(rig.model->recents().size(), 1u);
    EXPECT_EQ(Store::consent(), std::nullopt);
    EXPECT_TRUE(rig.model->inOnboarding());
}

// ---- records that do not reach the disk ----

namespace {

// Something that is no plain file in a record's place: every write of it
// fails, whoever runs the test.
QString blockRecord(const char *name)
{
    // The record name gets its extension here: "settings" blocks settings.json. The path is
    // returned so that a test can clear the way again.
    const QString path = QDir(Store::folder()).filePath(QLatin1String(name) + QStringLiteral(".json"));
    // A directory under the record's name fails the check for a plain file. File permissions would
    // not do, since root could write regardless.
    QDir().mkpath(path);
    return path;
}

} // namespace

TEST(AppModelStore, aSettingThatCannotBeSavedIsAppliedAndSaysSoBesideItsControl)
{
    ModelRig rig;
    const QString record = blockRecord("settings");
    KorvaniSettings changed = rig.model->settings();
    changed.hud = false;
    rig.model->setSettings(changed);
    EXPECT_FALSE(rig.model->overlay().state().hud()) << "applied for this run";
    EXPECT_EQ(rig.model->message(),
              QStringLiteral("Korvani could not save your settings: settings.json is not a plain file"));
    // The message is tied to the name of the changed setting, so the page can show it beside that
    // control. Switching the camera moves it to "cameraID".
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("hud"));

    rig.model->switchCamera(QStringLiteral("/dev/video2"));
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("cameraID"));

    // Saved again: the message goes.
    QDir(record).removeRecursively();
    // Reads the settings afresh, because the camera switch changed them in memory; writing the
    // older copy would undo that switch.
    changed = rig.model->settings();
    changed.swipes = true;
    rig.model->setSettings(changed);
    EXPECT_EQ(rig.model->message(), std::nullopt);
    EXPECT_EQ(rig.model->messageFor(), QString());
    EXPECT_EQ(Store::settings(), changed);
}

TEST(AppModelStore, aPresentationThatCannotBeRecordedSaysSo)
{
    ModelRig rig;
    blockRecord("recents");
    blockRecord("stats");
    rig.present(impress);
    // Five gestures make this a good presentation, so both the count and the list of recents have
    // to be written, and both writes fail.
    presentWith(rig, 5);
    EXPECT_EQ(rig.model->recents().size(), 1u);
    // Both failures are named: the second does not hide the first.
    EXPECT_EQ(rig.model->message(),
              QStringLiteral("Korvani could not save your presentation count: stats.json is not a plain file. "
                             "Korvani could not save your recent presentations: recents.json is not a plain file"));

    // Clearing the list now fails on its own record, so the message moves to "recents";
    // answerReview does the same for "stats".
    rig.model->clearRecents();
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("recents"));
    rig.model->answerReview();
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("stats"));
}

TEST(AppModelStore, aConsentThatCannotBeStoredIsNotGivenAndOneThatCannotBeRemovedSaysSo)
{
    ModelRig rig(ModelRig::Options{false, std::nullopt, false});
    const QString record = blockRecord("consent");
    rig.model->giveConsent();
    // Consent takes effect only if it could be stored, unlike a setting, which is applied even
    // when saving fails.
    EXPECT_FALSE(rig.model->hasConsent());
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("consent"));
    // Only the beginning is compared; the rest gives the cause of the failure.
    EXPECT_TRUE(rig.model->message()->startsWith(QStringLiteral("Korvani could not save your consent: ")));

    // Withdrawn in this run whatever the disk says, and the user told.
    QDir(record).removeRecursively();
    rig.model->giveConsent();
    ASSERT_TRUE(rig.model->hasConsent());
    EXPECT_EQ(rig.model->message(), std::nullopt);
    // The stored file has to go first, because a directory cannot be created where a file already
    // has the name.
    QFile::remove(record);
    blockRecord("consent");
    rig.model->withdrawConsent();
    // The model counts the consent as withdrawn although the record could not be removed; the
    // failure is told in the message.
    EXPECT_FALSE(rig.model->hasConsent());
    EXPECT_TRUE(rig.model->inOnboarding());
    EXPECT_TRUE(rig.model->message()->startsWith(QStringLiteral("Korvani could not remove your consent: ")));
}

// The folder cannot be flushed after a record was renamed into it: the
// record holds the new value, so the model keeps it and only warns of a power
// cut.
TEST(AppModelStore, aChangeTheFileHoldsIsKeptWhenOnlyTheFolderCannotBeFlushed)
{
    ModelRig rig(ModelRig::Options{false, std::nullopt, false});
    // Replaces the flush of the folder with one that fails. EIO is the source of the "Input/output
    // error" at the end of the expected messages.
    PlainFile::useFolderFlushForTesting([](int) {
        errno = EIO;
        return -1;
    });
    rig.model->giveConsent();
    EXPECT_TRUE(rig.model->hasConsent());
    // The rename had already happened, so the store returns the new consent and the model agrees
    // with it.
    EXPECT_EQ(Store::consent(), rig.model->consent());
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("consent"));
    EXPECT_EQ(rig.model->message(), AppModel::notFlushed + QStringLiteral("Input/output error"));

    rig.model->withdrawConsent();
    EXPECT_FALSE(rig.model->hasConsent());
    // Withdrawing follows the same rule: the record is gone and stays gone, and the warning is
    // about the flush alone.
    EXPECT_EQ(Store::consent(), std::nullopt);
    EXPECT_EQ(rig.model->message(), AppModel::notFlushed + QStringLiteral("Input/output error"));

    // The replacement belongs to PlainFile and not to the rig, so it has to be taken out here or
    // later tests would run with it.
    PlainFile::useFolderFlushForTesting(nullptr);
    rig.model->giveConsent();
    EXPECT_EQ(rig.model->message(), std::nullopt);
}

// A record that cannot be read (Python's json.dump writes a bare NaN) is
// kept beside it at start, and the user told where, once: the next start and
// the write that replaces it say nothing more. One damaged during the run is
// kept by the write that replaces it, which says so.
TEST(AppModelStore, aRecordThatCannotBeReadIsKeptAndSaidOnce)
{
    ModelRig rig;
    const QDir folder(Store::folder());
    // Writes raw bytes past Store, so that a test can plant content Store would not produce. It
    // succeeds only when the file opened and every byte was accepted.
    const auto store = [&folder](const char *name, const QByteArray &bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(store("recents.json", "NaN"));
    rig.relaunch();
    // The message takes the record's name first and then the full path of the copy kept beside it.
    EXPECT_EQ(rig.model->message(), AppModel::keptUnreadable.arg(QStringLiteral("recents.json"),
                                                                 folder.filePath("recents.json.unreadable")));
    EXPECT_TRUE(rig.model->recents().empty());

    rig.relaunch();
    EXPECT_EQ(rig.model->message(), std::nullopt);
    rig.present(impress);
    // Five gestures write stats.json as well as the recents, so there is a record to damage
    // further down.
    presentWith(rig, 5);
    EXPECT_EQ(rig.model->message(), std::nullopt);
    EXPECT_EQ(Store::recents().size(), 1u);

    ASSERT_TRUE(store("stats.json", "NaN"));
    // The damage came after the start had read the records, so it is the write of the new count
    // that finds it and puts the copy aside.
    presentWith(rig, 5);
    EXPECT_EQ(rig.model->message(), AppModel::keptUnreadable.arg(QStringLiteral("stats.json"),
                                                                 folder.filePath("stats.json.unreadable")));
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("stats"));
    // Hidden and system entries are included, so a temporary file left behind by a write would
    // show up in the list.
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_EQ(names, (QStringList{"consent.json", "recents.json", "recents.json.unreadable", "stats.json",
                                  "stats.json.unreadable"}));
    QFile kept(folder.filePath("recents.json.unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy holds the original bytes, although recents.json itself has been written anew since.
    EXPECT_EQ(kept.readAll(), "NaN");
}

// Settings root left in the user's folder (mode 0600, after one `sudo
// korvani`) can be neither read nor linked: the start moves them aside and
// says so, the laser colour chosen next is saved, and the next start reads it.
TEST(AppModelStore, aRecordRootLeftBehindIsMovedAsideAndTheNextChangeIsSaved)
{
    // Checked before the rig is set up, because handing files to another user, as done below,
    // takes root's rights.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a record another user cannot read";
    ModelRig rig;
    const QDir folder(Store::folder());
    KorvaniSettings roots;
    // A value other than the default, so that it would show if root's record were read after all.
    roots.sensitivity = 5;
    ASSERT_TRUE(Store::setSettings(roots));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath("settings.json")).constData(), 0600), 0);
    // The folders and the consent change hands while settings.json stays root's. The user can then
    // rename it within the folder but not read it, and the model still starts with consent.
    ASSERT_TRUE(AsOtherUser::give(rig.dir.path()) && AsOtherUser::give(folder.path())
                && AsOtherUser::give(folder.filePath("consent.json")));
    // Declared after the rig and so destroyed before it.
    const AsOtherUser user;
    ASSERT_TRUE(user.active());

    rig.relaunch();
    const QString kept = AppModel::keptUnreadable.arg(QStringLiteral("settings.json"),
                                                      folder.filePath("settings.json.unreadable"));
    EXPECT_EQ(rig.model->message(), kept);
    EXPECT_EQ(rig.model->settings(), KorvaniSettings());
    KorvaniSettings green = rig.model->settings();
    green.laserColor = QStringLiteral("#2fbf5b");
    rig.model->setSettings(green);
    // The save worked, yet the note about the copy stays; a successful write does not wipe a
    // message the user may not have read.
    EXPECT_EQ(rig.model->message(), kept);

    rig.relaunch();
    EXPECT_EQ(rig.model->message(), std::nullopt);
    // The record is now the user's own file, so this start reads the chosen colour and has nothing
    // to report.
    EXPECT_EQ(rig.model->settings(), green);
}

// A record that is a link (as dotfile managers make) is not used, and one
// that cannot be kept, every name for its copy taken, is never saved over:
// the start says both, and why.
TEST(AppModelStore, theStartSaysWhichRecordsItCannotUseOrKeep)
{
    ModelRig rig;
    const QDir folder(Store::folder());
    // Lies outside the record folder, as the target of a link would.
    QTemporaryDir dotfiles;
    ASSERT_TRUE(dotfiles.isValid());
    const auto store = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    // The content is valid and would give a sensitivity of 5, so the default settings at the end
    // show that the link was not followed.
    ASSERT_TRUE(store(dotfiles.filePath("settings.json"), R"({"sensitivity":5})"));
    ASSERT_TRUE(QFile::link(dotfiles.filePath("settings.json"), folder.filePath("settings.json")));
    ASSERT_TRUE(store(folder.filePath("stats.json"), "NaN"));
    ASSERT_TRUE(store(folder.filePath("stats.json.unreadable"), "a person's file"));
    // Together with the name without a number, -2 to -99 take all 99 names the copy could get.
    for (int n = 2; n <= 99; ++n)
        ASSERT_TRUE(store(folder.filePath(QStringLiteral("stats.json.unreadable-%1").arg(n)), "a person's file"));

    rig.relaunch();
    // Two separate problems end up in one message: the record that could not be kept comes first,
    // then the linked one, joined by a full stop.
    EXPECT_EQ(rig.model->message(),
              AppModel::notKeptAtStart.arg(
                      QStringLiteral("stats.json"),
                      QStringLiteral("stats.json.unreadable and the names after it up to stats.json.unreadable-99 are taken"))
                      + QStringLiteral(". ") + AppModel::linkedRecord.arg(QStringLiteral("settings.json")));
    EXPECT_EQ(rig.model->settings(), KorvaniSettings());
    // The unreadable count falls back to its defaults in memory, while the file stays as it is.
    EXPECT_EQ(rig.model->stats(), Stats());
}

TEST(AppModelStore, theGoodPresentationCountStopsAtItsLargestValue)
{
    ModelRig rig;
    // Starts at 9223372036854775807, where adding one more would overflow a signed 64-bit integer.
    Store::setStats(Stats{std::numeric_limits<qint64>::max(), false});
    rig.relaunch();
    rig.present(impress);
    // Five gestures are enough for a good presentation, so the count would rise here if it had
    // room.
    presentWith(rig, 5);
    EXPECT_EQ(rig.model->stats().goodSessions, std::numeric_limits<qint64>::max());
    EXPECT_EQ(Store::stats().goodSessions, std::numeric_limits<qint64>::max());
}

TEST(AppModelStore, aRefusedLoginItemIsPublishedSoSwitchesReadItAgain)
{
    ModelRig rig;
    rig.login->refusal = QStringLiteral("Permission denied");
    SignalCount login(rig.model.get(), &AppModel::launchAtLoginChanged);
    rig.model->setLaunchAtLogin(true);
    EXPECT_FALSE(rig.model->launchAtLogin());
    // The value was false before and still is, but the signal goes out all the same: a switch that
    // has already flipped needs a reason to read it again. More than one emission is fine.
    EXPECT_GE(login.count(), 1);
    EXPECT_EQ(rig.model->messageFor(), QStringLiteral("launchAtLogin"));
}

// A hot key another program holds is said, tried again with each
// permission refresh (the poll, or coming back to the window) and taken
// once it is free.
TEST(AppModelChords, aHotKeyAnotherProgramHoldsIsSaidUntilItIsOurs)
{
    ModelRig::Options options;
    // Both are held before the model exists, so its first attempt at creation is refused for each.
    options.hotKeysHeldElsewhere = {HotKeys::toggleId, HotKeys::pauseId};
    ModelRig rig(options);
    EXPECT_EQ(rig.model->takenHotKeys(), (QStringList{QStringLiteral("Alt+Shift+G"), QStringLiteral("Alt+Shift+P")}));
    SignalCount taken(rig.model.get(), &AppModel::takenHotKeysChanged);

    // Three rounds of the permission timer each try again in vain, and a vain retry has to stay
    // silent.
    rig.time.advanceMs(AppModel::permissionIntervalMs * 3);
    EXPECT_EQ(taken.count(), 0) << "nothing new while both are held";

    rig.grabber->heldElsewhere.erase(HotKeys::pauseId);
    // One round takes the freed key and leaves the other in the list, with one signal for the
    // change.
    rig.time.advanceMs(AppModel::permissionIntervalMs);
    EXPECT_EQ(rig.model->takenHotKeys(), QStringList{QStringLiteral("Alt+Shift+G")});
    EXPECT_EQ(taken.count(), 1);

    rig.grabber->heldElsewhere.clear();
    // A direct refresh retries at once, without waiting for the timer.
    rig.model->refreshPermissions();
    EXPECT_EQ(rig.model->takenHotKeys(), QStringList());
    EXPECT_EQ(taken.count(), 2);
    // With nothing left to take, further rounds publish nothing.
    rig.time.advanceMs(AppModel::permissionIntervalMs * 3);
    EXPECT_EQ(taken.count(), 2);
}

// ---- one key press, two triggers ----

TEST(AppModelChords, theHotKeyAndTheMenuShortcutOfOnePressActOnce)
{
    ModelRig rig;
    rig.pressHotKey(HotKeys::toggleId);
    // The second trigger arrives at the same moment as the first. If both acted, the model would
    // be switched on and straight off again.
    rig.model->toggleFromMenu();
    EXPECT_TRUE(rig.model->running());

    // Sets the next pair apart from the last one, so that it counts as a new press. This time the
    // menu comes first, since the order must not matter.
    rig.time.advanceMs(1000);
    rig.model->toggleFromMenu();
    rig.pressHotKey(HotKeys::toggleId);
    EXPECT_FALSE(rig.model->running());

    // Two presses of one source are two presses.
    rig.time.advanceMs(1000);
    rig.pressHotKey(HotKeys::toggleId);
    // Close together but from the same source: the first press switches on and the second off, so
    // the model ends up not running.
    rig.time.advanceMs(100);
    rig.pressHotKey(HotKeys::toggleId);
    EXPECT_FALSE(rig.model->running());

    rig.pressHotKey(HotKeys::toggleId);
    rig.time.advanceMs(1000);
    rig.pressHotKey(HotKeys::pauseId);
    // The pause key follows the same rule; acting twice would leave the model unpaused.
    rig.model->togglePauseFromMenu();
    EXPECT_TRUE(rig.model->paused());
}

// ---- QML ----

TEST(AppModelQml, isTheSingletonOfKorvaniCoreAndTakesWholeSettingsBack)
{
    ModelRig rig;
    // Has to come before the component is created, because the QML below reaches the model through
    // this shared pointer.
    AppModel::setShared(rig.model.get());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"QML(
import QtQml
import Korvani.Core
QtObject {
    property string page: AppModel.page
    property bool hud: AppModel.settings.hud
    property var target: AppModel.live.targetApp
    property int pages: AppModel.pages.length
    function change() { AppModel.settings.hud = false; AppModel.page = "gestures"; AppModel.page = "nowhere" }
}
)QML",
                      QUrl());
    // Creating the object evaluates the bindings, so the properties already hold the model's
    // values when they are read below.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("page").toString(), QStringLiteral("home"));
    EXPECT_TRUE(object->property("hud").toBool());
    // Without a target the optional is empty, and QML sees it as an undefined value, which arrives
    // here as an invalid variant.
    EXPECT_FALSE(object->property("target").isValid());
    EXPECT_EQ(object->property("pages").toInt(), 6);

    // Writing one field of the settings in QML hands the whole record back to the model. The page
    // is then set twice: "gestures" is taken and "nowhere", which names no page, is ignored.
    QMetaObject::invokeMethod(object.get(), "change");
    EXPECT_FALSE(rig.model->settings().hud);
    EXPECT_FALSE(Store::settings().hud);
    EXPECT_EQ(rig.model->page(), Page::gestures);
    // The rig owns the model and ends with this test, so the shared pointer is cleared before it
    // would dangle.
    AppModel::setShared(nullptr);
}
