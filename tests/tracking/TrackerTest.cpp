/*
 * Drives a Tracker through a rig with a fake camera, detector, engine and clock, and compares what
 * the callbacks recorded with whole expected lists, so an extra or reordered report fails too. A
 * test changes consumers, pause, camera or settings, pumps the queues so that the posted work
 * runs, then delivers frames and reads back frames, statuses and the log. The session's log tells
 * which starts and stops reached the camera; the rig's log tells what the tracker reported about
 * them. The last test puts a Tracker on the real camera layer with hand-run queues instead.
 */
#include "tracking/support/TrackerRig.h"

#include "platform/camera/QtCameraBackend.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// These must match, word for word, the strings the rig writes to its log, because the tests
// compare text and not events.
const QString runningMsg = QStringLiteral("running");
const QString stoppedMsg = QStringLiteral("stopped");
QString errorMsg(const TrackerError &e) { return QStringLiteral("error ") + e.message(); }

// Lifecycle: consumers, start and stop

TEST(TrackerLifecycle, theCameraRunsWhileAnyConsumerIsOn)
{
    TrackerRig rig;
    rig.startPresenting();
    EXPECT_EQ(rig.camera->session->log, QStringList{"start /dev/video0"});
    EXPECT_EQ(rig.log, QStringList{runningMsg});
    EXPECT_EQ(rig.clock.liveIntervals(), std::vector<int>{1000}) << "the watchdog runs with the camera";

    // The arguments are present, practice, preview and camera id, and nullopt leaves a setting as
    // it is. Practice goes on before present goes off, so the set of consumers is at no point
    // empty and the camera has no cause to restart.
    rig.tracker->setConsumers(std::nullopt, true, std::nullopt, std::nullopt);
    rig.tracker->setConsumers(false, std::nullopt, std::nullopt, std::nullopt);
    rig.pump();
    EXPECT_EQ(rig.camera->session->log, QStringList{"start /dev/video0"}) << "no restart while one is left";
    EXPECT_EQ(rig.log, QStringList{runningMsg});

    rig.tracker->setConsumers(std::nullopt, false, std::nullopt, std::nullopt);
    rig.pump();
    EXPECT_EQ(rig.camera->session->log, (QStringList{"start /dev/video0", "stop"}));
    EXPECT_EQ(rig.log, (QStringList{runningMsg, stoppedMsg}));
    EXPECT_FALSE(rig.timerLive());

    // FakeSession::stop() keeps its output, so a late frame can still be played into it, as a real
    // camera may deliver one after being told to stop.
    rig.deliver();
    EXPECT_TRUE(rig.frames.empty()) << "frames after a stop are dropped";
}

TEST(TrackerLifecycle, thePreviewAloneRunsTheCameraWithoutAnEngineState)
{
    TrackerRig rig;
    rig.tracker->setConsumers(std::nullopt, std::nullopt, true, std::nullopt);
    rig.pump();
    rig.deliverHands({handAt(0.5, 0.5, 0.9)});
    // Fatal on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(rig.frames.size(), 1u);
    EXPECT_TRUE(rig.frames[0].points) << "the preview gets hand points";
    EXPECT_FALSE(rig.frames[0].present);
    EXPECT_FALSE(rig.frames[0].practice);
}

TEST(TrackerLifecycle, startFailuresLeaveTheCameraOff)
{
    struct Case { const char *what; std::function<void(FakeCamera &)> setUp; TrackerError expected; };
    const Case cases[] = {
        {"access denied", [](FakeCamera &c) { c.accessState = CameraAccess::denied; }, TrackerError::denied()},
        {"no camera", [](FakeCamera &c) { c.deviceList.clear(); }, TrackerError::noCamera()},
        {"busy", [](FakeCamera &c) { c.openErrors["/dev/video0"] = {CameraOpenError::Kind::inUse, {}}; },
         TrackerError::inUse()},
        {"no permission on the device",
         [](FakeCamera &c) { c.openErrors["/dev/video0"] = {CameraOpenError::Kind::denied, {}}; },
         TrackerError::denied()},
        {"other failure",
         [](FakeCamera &c) { c.openErrors["/dev/video0"] = {CameraOpenError::Kind::failed, "Input/output error"}; },
         TrackerError::failed("Input/output error")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrackerRig rig;
        // The fault has to be in place before the start, since the tracker asks the camera for
        // access, devices and the opening check on its way there.
        c.setUp(*rig.camera);
        rig.startPresenting();
        EXPECT_EQ(rig.log, QStringList{errorMsg(c.expected)});
        // An empty session log shows that these failures are found before the session is touched,
        // unlike the ones in the next test, which leave a start and a stop.
        EXPECT_TRUE(rig.camera->session->log.isEmpty());
        EXPECT_FALSE(rig.timerLive());
    }
    // The wording is pinned here because the cases above build their expected text with the same
    // message() and would follow any change to it.
    EXPECT_EQ(TrackerError::failed("Input/output error").message(),
              QStringLiteral("The camera could not start: Input/output error"));
    EXPECT_EQ(TrackerError::inUse().message(),
              QStringLiteral("The camera is in use by another app. Close that app and try again."));
}

// The device passed the check, then could not be opened or negotiated, or
// another program took it in between: the start fails with the system's
// reason, and the camera was never reported running.
TEST(TrackerLifecycle, aSessionFailingBeforeItsFirstFrameIsAStartFailure)
{
    const struct
    {
        CameraOpenError failure;
        TrackerError expected;
    } cases[] = {
        {{CameraOpenError::Kind::failed, "Could not negotiate format"}, TrackerError::failed("Could not negotiate format")},
        {{CameraOpenError::Kind::inUse, {}}, TrackerError::inUse()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure.detail.toStdString());
        TrackerRig rig;
        // The session exists before the first start, so the failure can be set on it now.
        // FakeSession then logs the start, stays not running and passes the failure to the started
        // callback.
        rig.camera->session->startFailure = c.failure;
        rig.startPresenting();
        EXPECT_EQ(rig.log, QStringList{errorMsg(c.expected)});
        EXPECT_FALSE(rig.timerLive());
        // The stop shows that the tracker also shuts down a session whose start failed.
        EXPECT_EQ(rig.camera->session->log, (QStringList{"start /dev/video0", "stop"}));

        // The next start, asked for by the model, may succeed.
        rig.camera->session->startFailure.reset();
        // Present is still on after the failure, so it goes off and on again to ask for a new
        // start. Going off adds no line to the log, because the camera was not reported running.
        rig.tracker->setConsumers(false, std::nullopt, std::nullopt, std::nullopt);
        rig.startPresenting();
        EXPECT_EQ(rig.log, (QStringList{errorMsg(c.expected), runningMsg}));
    }
}

// A grant counts only if a consumer is still on when it arrives, while a refusal is reported in
// both cases. In none of the cases may the session start before the answer.
TEST(TrackerLifecycle, aPendingAccessQuestionStartsOnlyForAConsumerStillOn)
{
    struct Case { const char *what; bool consumerStaysOn; bool granted; QStringList log; QStringList sessionLog; };
    const Case cases[] = {
        {"granted", true, true, {runningMsg}, {"start /dev/video0"}},
        {"granted after the consumer left", false, true, {}, {}},
        {"refused", true, false, {errorMsg(TrackerError::denied())}, {}},
        {"refused after the consumer left", false, false, {errorMsg(TrackerError::denied())}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrackerRig rig;
        rig.camera->accessState = CameraAccess::notDetermined;
        rig.startPresenting();
        EXPECT_EQ(rig.camera->accessRequests, 1);
        EXPECT_FALSE(rig.timerLive()) << "the camera stays off while asking";
        if (!c.consumerStaysOn) {
            rig.tracker->setConsumers(false, std::nullopt, std::nullopt, std::nullopt);
            rig.pump();
        }
        // The state changes before the answer is given, so that access() already agrees with it if
        // the tracker asks again.
        rig.camera->accessState = c.granted ? CameraAccess::authorized : CameraAccess::denied;
        // FakeCamera stored the callback in requestAccess(), and calling it here plays the user's
        // reply at a moment the test chooses.
        rig.camera->pendingAnswer(c.granted);
        rig.pump();
        EXPECT_EQ(rig.log, c.log);
        EXPECT_EQ(rig.camera->session->log, c.sessionLog);
    }
}

TEST(TrackerLifecycle, switchingCameraRestartsOnlyARunningCamera)
{
    TrackerRig rig;
    rig.camera->deviceList.push_back({"/dev/video2", "USB", false});
    rig.tracker->switchCamera(QStringLiteral("/dev/video2"));
    rig.pump();
    EXPECT_TRUE(rig.log.isEmpty()) << "nothing while stopped";

    // The camera id travels in the same call that turns present on, so the first start already
    // uses the chosen device.
    rig.tracker->setConsumers(true, std::nullopt, std::nullopt, QStringLiteral("/dev/video2"));
    rig.pump();
    // With nullopt no camera is chosen and the tracker falls back to its own pick, here
    // /dev/video0. The running session is stopped before the new one starts, and both steps are
    // reported.
    rig.tracker->switchCamera(std::nullopt);
    rig.pump();
    EXPECT_EQ(rig.camera->session->log, (QStringList{"start /dev/video2", "stop", "start /dev/video0"}));
    EXPECT_EQ(rig.log, (QStringList{runningMsg, stoppedMsg, runningMsg}));
    // A count of two would mean that the first run's watchdog survived the restart.
    EXPECT_EQ(rig.clock.liveIntervals().size(), 1u) << "one watchdog at most";
}

TEST(TrackerLifecycle, aStopOvertakingAStartLeavesTheCameraReportedOff)
{
    TrackerRig rig;
    rig.tracker->setConsumers(true, std::nullopt, std::nullopt, std::nullopt);
    rig.tracker->setConsumers(false, std::nullopt, std::nullopt, std::nullopt);
    // Only the tracker's queue runs here. The start and the stop are thus both decided while the
    // session queue still holds the start, and pump() then lets the session catch up.
    rig.queue->runAll(); // both run before the session queue gets to the start
    rig.pump();
    EXPECT_EQ(rig.camera->session->log, (QStringList{"start /dev/video0", "stop"}));
    // The session did start, but by the time that news arrives no consumer is on, so running is
    // not reported and stopped is the only line.
    EXPECT_EQ(rig.log, QStringList{stoppedMsg});
    EXPECT_FALSE(rig.timerLive());
}

// Loss and stall

TEST(TrackerLoss, losingTheCameraInUseStopsBeforeReporting)
{
    struct Case { const char *what; std::function<void(TrackerRig &)> lose; };
    const Case cases[] = {
        {"unplugged", [](TrackerRig &r) { r.camera->onDisconnect("/dev/video0"); }},
        {"session error", [](TrackerRig &r) { r.camera->session->onRuntimeError(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrackerRig rig;
        rig.startPresenting();
        c.lose(rig);
        rig.pump();
        // Stopped comes before the error, so whoever handles the error finds the camera already
        // reported off.
        EXPECT_EQ(rig.log, (QStringList{runningMsg, stoppedMsg, errorMsg(TrackerError::lost())}));
        EXPECT_FALSE(rig.timerLive());
        // The handlers stay installed after the stop, so the same loss can arrive twice; the
        // second one must not add a line.
        c.lose(rig);
        rig.pump();
        EXPECT_EQ(rig.log.size(), 3) << "nothing more once stopped";
    }
}

TEST(TrackerLoss, unpluggingAnotherCameraChangesNothing)
{
    TrackerRig rig;
    rig.startPresenting();
    rig.camera->onDisconnect("/dev/video2");
    rig.pump();
    EXPECT_EQ(rig.log, QStringList{runningMsg});
}

TEST(TrackerLoss, aSilentCameraIsReportedOncePerSilence)
{
    TrackerRig rig;
    rig.startPresenting();
    // The watchdog looks once a second: the first look past 3000 ms of
    // silence reports it.
    rig.clock.advanceMs(3000);
    EXPECT_EQ(rig.log, QStringList{runningMsg}) << "exactly 3000 ms is not yet a stall";
    // Counted from the start, the watchdog looks at 3000 and next at 4000. This step ends at 3001
    // with no look, the next passes the one at 4000 and reports, and the third passes 5000 without
    // repeating the report.
    rig.clock.advanceMs(1);
    rig.clock.advanceMs(1000);
    rig.clock.advanceMs(1000);
    EXPECT_EQ(rig.log, (QStringList{runningMsg, errorMsg(TrackerError::stalled())}));

    // The frame arrives at 5001. At 7000 the silence is 1999 ms and at 8000 it is 2999, both too
    // short; the look at 9000 sees 3999 and reports again.
    rig.deliver();
    rig.clock.advanceMs(2000);
    EXPECT_EQ(rig.log.size(), 2) << "a frame restarts the silence";
    rig.clock.advanceMs(2000);
    EXPECT_EQ(rig.log.size(), 3);
    EXPECT_EQ(rig.log.last(), errorMsg(TrackerError::stalled()));
    EXPECT_TRUE(rig.timerLive()) << "the camera keeps running";
}

// The engine and the consumer flags

TEST(TrackerEngine, consumerChangesResetOnlyTheirOwnState)
{
    TrackerRig rig;
    // The settings arrive before the camera starts and must still be in force when the first frame
    // reaches the engine.
    rig.tracker->configure(4, true);
    rig.startPresenting();
    rig.deliver();
    ASSERT_TRUE(rig.frames.back().present);
    // The fake engine writes its own history into the status: how often this state was reset and
    // which settings it has. One reset comes from present being turned on.
    EXPECT_EQ(rig.frames.back().present->status, "resets=1 sens=4 swipes=true");
    EXPECT_FALSE(rig.frames.back().practice);
    EXPECT_EQ(rig.detector->swipesWatched, true) << "the detector must find a hand the frame it enters";

    rig.tracker->setConsumers(true, false, std::nullopt, std::nullopt); // same values: no reset
    // Turning practice on resets the practice state alone, so present stays at one reset while
    // practice reaches its first.
    rig.tracker->setConsumers(std::nullopt, true, std::nullopt, std::nullopt);
    rig.pump();
    rig.deliver();
    EXPECT_EQ(rig.frames.back().present->status, "resets=1 sens=4 swipes=true");
    ASSERT_TRUE(rig.frames.back().practice);
    EXPECT_EQ(rig.frames.back().practice->status, "resets=1 sens=4 swipes=true");

    // Unpausing resets present and the next call resets practice, so each goes from 1 to 2. If
    // either call touched both states, one of the counts would be 3.
    rig.tracker->setPaused(false); // resets even without a change
    rig.tracker->reset(EngineInstance::practice);
    rig.pump();
    rig.deliver();
    EXPECT_EQ(rig.frames.back().present->status, "resets=2 sens=4 swipes=true");
    EXPECT_EQ(rig.frames.back().practice->status, "resets=2 sens=4 swipes=true");
    // Present and practice are two states inside one engine, not two engines.
    EXPECT_EQ(rig.enginesMade, 1);
}

TEST(TrackerEngine, withoutAnEngineFramesCarryPointsAndNoOutput)
{
    // With false the rig's engine factory yields no engine. The configure and reset calls before
    // the start must cope with that, and frames still have to come through.
    TrackerRig rig(false);
    rig.tracker->configure(3, false);
    rig.tracker->reset(EngineInstance::present);
    rig.startPresenting();
    rig.deliverHands({handAt(0.5, 0.5, 0.9)});
    ASSERT_EQ(rig.frames.size(), 1u);
    EXPECT_TRUE(rig.frames[0].points);
    EXPECT_FALSE(rig.frames[0].present);
    EXPECT_EQ(rig.statuses.size(), 1u);
    EXPECT_EQ(rig.log, QStringList{runningMsg}) << "the camera runs anyway";
    EXPECT_EQ(rig.enginesMade, 1) << "a failed engine is never made again";
    EXPECT_EQ(rig.detector->swipesWatched, false) << "the detector hears of swipes without an engine too";
}

// Per frame

TEST(TrackerFrames, pointsAreMappedIntoTheWindowAndTheScoreReachesTheEngine)
{
    TrackerRig rig;
    rig.startPresenting();
    rig.detector->results.push_back({handAt(0.125, 1.0, 0.75)});
    // In a 1280 by 720 picture a centred 4:3 window is 960 wide and begins at column 160. 160 /
    // 1280 is 0.125, so the hand's x lands on 0, and y is turned over, so 1.0 becomes 0 as well.
    rig.deliver(1280, 720);
    ASSERT_TRUE(rig.frames.back().points);
    EXPECT_EQ(rig.frames.back().points->front(), (Pt{0, 0}));
    EXPECT_EQ(rig.detector->lastMaxHands, 2);
    const EngineOutput &out = *rig.frames.back().present;
    // The fake engine echoes its input: shape holds how many numbers it was given, cursor the
    // mapped point and scale the score.
    EXPECT_EQ(out.shape, "numbers=42");
    EXPECT_EQ(out.cursor, (Pt{0, 0}));
    EXPECT_EQ(out.scale, 0.75);
    EXPECT_EQ(rig.frames.back().time, rig.clock.nowMs());

    rig.deliver();
    EXPECT_FALSE(rig.frames.back().points);
    EXPECT_EQ(rig.frames.back().present->shape, "none") << "no hand: null points, score 0";
    EXPECT_EQ(rig.frames.back().present->scale, 0);
}

TEST(TrackerFrames, pausedFramesAreNotAnalysedAndKeepTheHandMemory)
{
    TrackerRig rig;
    rig.startPresenting();
    // The last argument of handAt is what the bar is held against. 9 passes with nothing
    // remembered, 6 passes while a wrist is remembered, and 8 fails once it is forgotten.
    rig.deliverHands({handAt(0.5, 0.5, 0.9, 9)});
    ASSERT_TRUE(rig.frames.back().points);

    rig.tracker->setPaused(true);
    rig.pump();
    // 600 ms is more than the 500 ms between statuses, so the paused frame is due to bring a fresh
    // one.
    rig.clock.advanceMs(600);
    rig.deliver(640, 480, Qt::black);
    EXPECT_EQ(rig.detector->calls, 1) << "not analysed";
    EXPECT_FALSE(rig.frames.back().points);
    EXPECT_FALSE(rig.frames.back().present);
    EXPECT_EQ(rig.statuses.back().light, "dark") << "light and status keep coming";

    rig.tracker->setPaused(false);
    rig.pump();
    rig.deliverHands({handAt(0.5, 0.5, 0.9, 6)});
    EXPECT_TRUE(rig.frames.back().points) << "the remembered wrist still lowers the bar";
    rig.deliverHands({});
    rig.deliverHands({handAt(0.5, 0.5, 0.9, 8)});
    EXPECT_FALSE(rig.frames.back().points) << "a frame without a hand forgets it";
}

TEST(TrackerFrames, aNewCameraRunForgetsTheHand)
{
    TrackerRig rig;
    rig.startPresenting();
    rig.deliverHands({handAt(0.5, 0.5, 0.9, 9)});
    // No camera was chosen before either, so the device stays the same, yet the call still
    // restarts the session and with it the hand memory.
    rig.tracker->switchCamera(std::nullopt);
    rig.pump();
    // 8 would pass if the wrist from the first run were still remembered, so a missing point list
    // proves that it is gone.
    rig.deliverHands({handAt(0.5, 0.5, 0.9, 8)});
    EXPECT_FALSE(rig.frames.back().points);
    EXPECT_EQ(rig.detector->resets, 2) << "the detector forgets its hands at each start";
}

// The detector looks for new hands at once on a frame that differs from the
// analysed frame before it; after a pause or a restart nothing is compared.
TEST(TrackerFrames, theDetectorHearsWhenThePictureMoved)
{
    TrackerRig rig;
    rig.startPresenting();
    QImage room(640, 480, QImage::Format_ARGB32);
    room.fill(QColor(60, 60, 60));
    QImage handComesIn = room;
    // The temporary painter ends with this statement, so the drawing is finished before the image
    // is used. The patch covers 80 by 320 pixels, one twelfth of the picture.
    QPainter(&handComesIn).fillRect(0, 160, 80, 320, QColor(220, 170, 140));

    rig.deliver(room);
    rig.deliver(room);
    rig.deliver(handComesIn);
    rig.deliver(handComesIn);
    rig.tracker->setPaused(true);
    rig.pump();
    rig.deliver(room); // not analysed
    rig.tracker->setPaused(false);
    rig.pump();
    rig.deliver(handComesIn);
    rig.deliver(handComesIn);
    rig.tracker->switchCamera(std::nullopt);
    rig.pump();
    rig.deliver(handComesIn);
    // Seven frames are analysed. The first has nothing before it and counts as moved, the equal
    // one does not, the hand coming in does, and its repeat does not. The paused frame is missing
    // from the list. The frames after the pause and after the restart count as moved again
    // although the picture is the same as the last analysed one.
    EXPECT_EQ(rig.detector->movedBefore, (std::vector<bool>{true, false, true, false, true, false, true}));
}

// A hand that comes in slowly changes too little from one frame to the next
// to count as a move, but the change since the picture last moved adds up.
TEST(TrackerFrames, aHandComingInSlowlyStillMovesThePicture)
{
    TrackerRig rig;
    rig.startPresenting();
    QImage room(640, 480, QImage::Format_ARGB32);
    room.fill(QColor(60, 60, 60));
    rig.deliver(room);
    // Twelve frames, each adding a strip of 5 by 180 pixels, about 0.3 percent of the picture.
    for (int width = 5; width <= 60; width += 5) {
        QImage frame = room;
        QPainter(&frame).fillRect(0, 300, width, 180, QColor(220, 170, 140));
        rig.deliver(frame);
    }
    const std::vector<bool> &moved = rig.detector->movedBefore;
    ASSERT_EQ(moved.size(), 13u);
    EXPECT_TRUE(moved.front());
    // The first frame is left out, because it counts as moved only for want of an earlier one.
    const auto moves = std::count(moved.begin() + 1, moved.end(), true);
    EXPECT_GE(moves, 2) << "the slow hand never counted as a move";
    EXPECT_LE(moves, 6) << "each small step counted as a move of its own";
}

TEST(TrackerFrames, statusLightAndRateAreThrottled)
{
    TrackerRig rig;
    rig.startPresenting();
    // Frame arrivals after the start, with the detection time each one takes.
    struct Step { double atMs; double detectMs; };
    // 500 is not more than 500 after the report at 0, so it brings none, while 501 does. 999 and
    // 1000 are then within 500 of 501, and 1002 is 501 after it.
    const Step steps[] = {{0, 10}, {100, 20}, {500, 10}, {501, 10}, {999, 10}, {1000, 10}, {1002, 10}};
    const double start = rig.clock.nowMs();
    for (const Step &s : steps) {
        // Each arrival is set from the start, so the time one detection takes does not shift the
        // next frame.
        rig.clock.setMs(start + s.atMs);
        rig.detector->costsMs.push_back(s.detectMs);
        rig.deliver(640, 480, s.atMs < 600 ? QColor(128, 128, 128) : QColor(Qt::black));
    }
    // Reports at 0 (first ever), 501 (more than 500 after 0) and 1002.
    ASSERT_EQ(rig.statuses.size(), 3u);
    // The rate stays 0 until the first window of one second has closed.
    EXPECT_EQ(rig.statuses[0], (TrackerStatus{0, 10, "flat"}));
    // 10, then 0.9·10 + 0.1·20 = 11, 10.9, 10.81 (rounds to 11)
    EXPECT_EQ(rig.statuses[1], (TrackerStatus{0, 11, "flat"})) << "light measured at 0 still holds at 501";
    // The window that began at the start closes at 1000 with 6 frames.
    EXPECT_EQ(rig.statuses[2].fps, 6);
    EXPECT_EQ(rig.statuses[2].light, "dark") << "measured again at 1002";
    // The throttle holds back statuses only; each of the seven frames is still passed on.
    EXPECT_EQ(rig.frames.size(), 7u);
}

TEST(TrackerFrames, aRestartCarriesRateAndDetectionTimeOver)
{
    TrackerRig rig;
    rig.startPresenting();
    const double start = rig.clock.nowMs();
    for (int i = 0; i < 16; ++i) {
        rig.clock.setMs(start + i * 100);
        rig.detector->costsMs.push_back(8);
        rig.deliver();
    }
    // Frames come at 0 to 1500 in steps of 100, so the statuses fall at 0, 600 and 1200. The last
    // one is the first to come after the window closed at 1000.
    const TrackerStatus before = rig.statuses.back();
    EXPECT_EQ(before, (TrackerStatus{11, 8, "flat"})) << "the window 0…1000 holds 11 frames";
    rig.tracker->setConsumers(false, std::nullopt, std::nullopt, std::nullopt);
    rig.startPresenting();
    // Waiting longer than the 500 ms throttle lets the new run send a status. Another 8 ms
    // detection leaves the average at 8, and the rate must still be 11 although the new run has
    // closed no window.
    rig.clock.advanceMs(600);
    rig.detector->costsMs.push_back(8);
    rig.deliver();
    EXPECT_EQ(rig.statuses.back(), before);
}

TEST(TrackerFrames, aFrameWithoutPixelsIsIgnored)
{
    TrackerRig rig;
    rig.startPresenting();
    rig.deliver(QImage());
    // Unlike a paused frame, which is passed on without points, a null image produces no frame at
    // all.
    EXPECT_TRUE(rig.frames.empty());
}

// The real camera layer on a machine without cameras: never Qt's test pattern.
TEST(TrackerOnThisMachine, noCameraMeansNoCameraReported)
{
    if (!QtCameraBackend::listDevices().empty())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_TRUE(Tracker::camerasOf(QtCameraBackend()).empty());
    Tracker::Parts parts;
    // The test keeps its own pointers to the queues, because parts is moved into the tracker and
    // runUntilIdle still needs both.
    auto queue = std::make_shared<ManualQueue>();
    auto sessionQueue = std::make_shared<ManualQueue>();
    parts.queue = queue;
    parts.sessionQueue = sessionQueue;
    parts.camera = std::make_shared<QtCameraBackend>();
    parts.detector = std::make_unique<FakeDetector>();
    // The tracker gets plain pointers to this clock, so it is declared outside the block and
    // outlives the tracker.
    FakeTime time;
    parts.clock = &time;
    parts.timers = &time;
    QStringList log;
    {
        Tracker tracker(std::move(parts));
        tracker.setOnError([&](const TrackerError &e) { log << e.message(); });
        tracker.setOnRunning([&](bool on) { log << (on ? "running" : "stopped"); });
        tracker.setConsumers(true, std::nullopt, std::nullopt, QStringLiteral("/dev/video0"));
        runUntilIdle(*queue, *sessionQueue);
    }
    // The one error is the whole log, so neither running nor stopped was reported.
    EXPECT_EQ(log, QStringList{TrackerError::noCamera().message()});
}

} // namespace
