/*
 * Runs a camera and passes its frames through a motion check, hand detection, the choice of one
 * hand and the gesture engine to the callbacks. Operations post their work to the tracker queue,
 * where flags such as m_running are read and changed. Session starts and stops are posted on to
 * the session queue, and their outcome is posted back. The consumer flags decide whether the
 * camera runs, and a repeating timer reports a camera that falls silent.
 */
#include "tracking/Tracker.h"

#include "tracking/CameraChoice.h"
#include "tracking/LightMeter.h"
#include "tracking/PictureMotion.h"

namespace {

constexpr int maxHands = 2;
constexpr int watchdogIntervalMs = 1000;
constexpr double stallMs = 3000;

TrackerError errorFor(const CameraOpenError &error)
{
    switch (error.kind) {
    case CameraOpenError::Kind::inUse:
        return TrackerError::inUse();
    case CameraOpenError::Kind::denied:
        return TrackerError::denied();
    case CameraOpenError::Kind::failed:
        break;
    }
    // Sits after the switch so that a value outside the enum still returns an error.
    return TrackerError::failed(error.detail);
}

} // namespace

const std::array<const char *, 21> Tracker::joints = {
    "wrist",
    "thumbCMC", "thumbMP", "thumbIP", "thumbTip",
    "indexMCP", "indexPIP", "indexDIP", "indexTip",
    "middleMCP", "middlePIP", "middleDIP", "middleTip",
    "ringMCP", "ringPIP", "ringDIP", "ringTip",
    "littleMCP", "littlePIP", "littleDIP", "littleTip",
};

Tracker::Tracker(Parts parts)
{
    // makeEngine is not checked here because engine() copes with an empty function.
    Q_ASSERT(parts.queue && parts.sessionQueue && parts.camera && parts.detector && parts.clock && parts.timers);
    m_queue = std::move(parts.queue);
    m_sessionQueue = std::move(parts.sessionQueue);
    m_camera = std::move(parts.camera);
    m_output = std::make_shared<FrameOutput>(m_sessionQueue);
    m_request = std::move(parts.detector);
    // Asked once and kept: startCamera() then refuses each start with this same error.
    if (const std::optional<HandModelProblem> problem = m_request->modelProblem()) {
        const QString model = QString::fromStdString(problem->model);
        m_cannotTrack = problem->missing ? TrackerError::missingModel(model) : TrackerError::damagedModel(model);
    }
    m_clock = parts.clock;
    m_timers = parts.timers;
    m_makeEngine = std::move(parts.makeEngine);

    // The session is made on its own queue; starts and stops are posted behind this block, so they
    // find m_session set.
    m_sessionQueue->post([this] {
        m_session = m_camera->makeSession(m_sessionQueue);
        m_session->setRuntimeErrorHandler([this] { m_queue->post([this] { sessionFailed(); }); });
        m_output->setReceiver(m_queue, [this](const CameraFrame &frame) { captureOutput(frame); });
    });
    m_camera->watchDisconnects([this](const QString &deviceId) {
        m_queue->post([this, deviceId] { deviceDisconnected(deviceId); });
    });
}

Tracker::~Tracker()
{
    // Quiet every source of work before the state goes: the loss observer,
    // the watchdog, the session and its frames, and finally the engine, which
    // must die on the thread that made it.
    m_camera->watchDisconnects({});
    // With m_running false, frames still waiting in the queue are dropped by captureOutput().
    m_queue->post([this] {
        m_running = false;
        m_watchdog.reset();
    });
    m_queue->drain();
    m_sessionQueue->post([this] {
        m_output->setReceiver({}, {});
        m_output->setPreviewSink(nullptr, {});
        if (m_session)
            m_session->stop();
        m_session.reset();
    });
    m_sessionQueue->drain();
    // Comes after the session queue has drained, because a frame handed over before its receiver
    // was removed may still be queued here, ahead of this block.
    m_queue->post([this] { m_engine.reset(); });
    m_queue->drain();
}

std::vector<CameraInfo> Tracker::camerasOf(const CameraBackend &camera)
{
    std::vector<CameraInfo> result;
    for (const CameraDevice &device : camera.devices())
        result.push_back(CameraInfo{device.id, device.name, device.builtIn});
    return result;
}

QString Tracker::measureLight(const FrameView &frame, const QRectF &roi)
{
    return LightMeter::measure(frame, roi);
}

// Operations: each queues its work on the tracker queue.

void Tracker::configure(int sensitivity, bool swipes)
{
    m_queue->post([this, sensitivity, swipes] {
        m_request->setSwipesWatched(swipes);
        if (GestureEngine *e = engine()) {
            e->configure(EngineInstance::present, sensitivity, swipes);
            e->configure(EngineInstance::practice, sensitivity, swipes);
        }
    });
}

void Tracker::reset(EngineInstance instance)
{
    m_queue->post([this, instance] { resetState(instance); });
}

void Tracker::setConsumers(std::optional<bool> present, std::optional<bool> practice, std::optional<bool> preview,
                           std::optional<QString> cameraID)
{
    // All flags are settled before the camera is touched, so one call that turns present off and
    // practice on resets both states but keeps the camera running.
    m_queue->post([=, this] {
        if (present) {
            if (*present != m_presenting)
                resetState(EngineInstance::present);
            m_presenting = *present;
        }
        if (practice) {
            if (*practice != m_practicing)
                resetState(EngineInstance::practice);
            m_practicing = *practice;
        }
        if (preview)
            m_previewing = *preview;
        if (anyConsumer()) {
            // cameraID counts only when this call starts the camera; a running one keeps its
            // device until switchCamera().
            if (!m_running)
                startCamera(cameraID);
        } else if (m_running) {
            stopCamera();
        }
    });
}

void Tracker::setPaused(bool paused)
{
    m_queue->post([this, paused] {
        // Pausing only cuts the present state's feed. m_presenting stays on, so the camera keeps
        // running.
        m_pausedPresent = paused;
        resetState(EngineInstance::present);
    });
}

void Tracker::switchCamera(std::optional<QString> cameraID)
{
    m_queue->post([this, cameraID] {
        if (!m_running)
            return;
        // The stop must come first, since startCamera() does nothing while m_running is set.
        // Listeners hear false, then true once the new session has started; if the new device
        // fails to open, the camera stays off.
        stopCamera();
        startCamera(cameraID);
    });
}

void Tracker::setPreviewSink(QObject *context, std::function<void(const QImage &)> show)
{
    QPointer<QObject> guarded(context);
    m_sessionQueue->post([this, guarded, show = std::move(show)] { m_output->setPreviewSink(guarded.data(), show); });
}

void Tracker::setOnFrame(std::function<void(const TrackerFrame &)> callback)
{
    // Replaced on the queue that calls it, so a callback never changes in the middle of a frame.
    m_queue->post([this, callback = std::move(callback)] { m_onFrame = callback; });
}

void Tracker::setOnStatus(std::function<void(const TrackerStatus &)> callback)
{
    m_queue->post([this, callback = std::move(callback)] { m_onStatus = callback; });
}

void Tracker::setOnError(std::function<void(const TrackerError &)> callback)
{
    m_queue->post([this, callback = std::move(callback)] { m_onError = callback; });
}

void Tracker::setOnRunning(std::function<void(bool)> callback)
{
    m_queue->post([this, callback = std::move(callback)] { m_onRunning = callback; });
}

// Tracker queue from here on.

GestureEngine *Tracker::engine()
{
    // Made on first use, and so on the tracker queue. A failure is remembered too: makeEngine is
    // not called again, and callers get null from then on.
    if (m_engineState == EngineState::notMade) {
        m_engine = m_makeEngine ? m_makeEngine() : nullptr;
        m_engineState = m_engine ? EngineState::made : EngineState::failed;
    }
    return m_engine.get();
}

void Tracker::resetState(EngineInstance instance)
{
    if (GestureEngine *e = engine())
        e->reset(instance);
}

void Tracker::report(const TrackerError &error)
{
    if (m_onError)
        m_onError(error);
}

// A refused start returns before m_running is set, so nothing needs undoing and a later call may
// try again.
void Tracker::startCamera(const std::optional<QString> &cameraID)
{
    if (m_running)
        return;
    // A camera that runs without a detector would only look like tracking.
    if (m_cannotTrack) {
        report(*m_cannotTrack);
        return;
    }
    switch (m_camera->access()) {
    case CameraAccess::authorized:
        break;
    case CameraAccess::denied:
        report(TrackerError::denied());
        return;
    case CameraAccess::notDetermined:
        // The start breaks off here without an error; accessAnswered() begins it anew once the
        // answer is in.
        m_camera->requestAccess([this, cameraID](bool granted) {
            m_queue->post([this, cameraID, granted] { accessAnswered(cameraID, granted); });
        });
        return;
    }

    const std::optional<QString> deviceId = chooseCamera(cameraID, m_camera->devices(), m_camera->defaultDevice());
    if (!deviceId) {
        report(TrackerError::noCamera());
        return;
    }
    if (const std::optional<CameraOpenError> error = m_camera->open(*deviceId)) {
        report(errorFor(*error));
        return;
    }

    const double now = m_clock->nowMs();
    // Set before the session has really started, so a second start is refused meanwhile and a stop
    // can still overtake this one.
    m_running = true;
    // Counts the stall limit from the start, not from the last frame of an earlier run.
    m_lastFrameAt = now;
    m_stallWarned = false;
    m_readout.restart(now);
    m_hand.clear();
    // With no samples to compare, the first analysed frame counts as moved.
    m_stillLuma.clear();
    // The detector follows hands from frame to frame; a new run starts afresh.
    m_request->reset();

    const uint64_t run = ++m_run;
    m_sessionQueue->post([this, device = *deviceId, run] {
        m_session->start(device, m_output, [this, device, run](const std::optional<CameraOpenError> &failure) {
            m_queue->post([this, device, run, failure] { sessionStarted(device, run, failure); });
        });
    });
    startWatchdog();
}

void Tracker::accessAnswered(const std::optional<QString> &cameraID, bool granted)
{
    // The consumers may have gone, or another start may have succeeded, while the question was
    // open; a grant alone does not turn the camera on.
    if (!granted)
        report(TrackerError::denied());
    else if (anyConsumer() && !m_running)
        startCamera(cameraID);
}

// A stop that overtook this start has already been sent to the session queue
// behind it and has reported the camera off; the late hand-over then changes
// nothing, so the last running report stays true to the camera.
void Tracker::sessionStarted(const QString &deviceId, uint64_t run, const std::optional<CameraOpenError> &failure)
{
    // After start 1, a stop and start 2, the answer to start 1 finds m_running true again; only
    // its run number, 1 against 2, shows that it is late.
    if (!m_running || run != m_run)
        return;
    if (failure) {
        // Failed before its first frame: a start failure, and the camera was
        // never reported running.
        m_running = false;
        m_watchdog.reset();
        m_sessionQueue->post([this] { m_session->stop(); });
        report(errorFor(*failure));
        return;
    }
    m_input = deviceId;
    if (m_onRunning)
        m_onRunning(true);
}

void Tracker::stopCamera()
{
    if (!m_running)
        return;
    // Cleared first, so frames already queued are ignored. The camera is reported off as soon as
    // the stop is posted, without waiting for the session queue.
    m_running = false;
    m_watchdog.reset();
    m_sessionQueue->post([this] { m_session->stop(); });
    m_input.reset();
    if (m_onRunning)
        m_onRunning(false);
}

void Tracker::startWatchdog()
{
    m_watchdog = m_timers->repeating([this] { watchdogFired(); });
    m_watchdog->start(watchdogIntervalMs);
}

void Tracker::watchdogFired()
{
    // With the last frame at 10000 ms, a tick at 13000 is not yet past the limit and one at 14000
    // reports. The flag then holds back repeats until a frame arrives; the camera is left running,
    // so it can recover by itself.
    if (m_running && m_clock->nowMs() - m_lastFrameAt > stallMs && !m_stallWarned) {
        m_stallWarned = true;
        report(TrackerError::stalled());
    }
}

void Tracker::deviceDisconnected(const QString &deviceId)
{
    // An unplugged camera may also fail its session. Whichever notice comes first clears
    // m_running, so the loss is reported once.
    if (m_running && m_input && *m_input == deviceId) {
        stopCamera();
        report(TrackerError::lost());
    }
}

void Tracker::sessionFailed()
{
    if (m_running) {
        stopCamera();
        report(TrackerError::lost());
    }
}

void Tracker::captureOutput(const CameraFrame &sample)
{
    const FrameView frame = sample.view();
    // An unreadable frame does not refresh m_lastFrameAt, so a camera that sends nothing else ends
    // up reported as stalled.
    if (!m_running || !frame.isValid())
        return;

    const double now = m_clock->nowMs();
    m_lastFrameAt = now;
    m_stallWarned = false;

    const bool feedPresent = m_presenting && !m_pausedPresent;
    // A preview alone still needs the detector for the hand's points, though no engine is fed. A
    // paused present flag alone needs neither.
    const bool analyse = feedPresent || m_practicing || m_previewing;

    if (m_dimsFor != std::pair(frame.width, frame.height)) {
        m_dimsFor = {frame.width, frame.height};
        m_crop = CropWindow::forFrame(frame.width, frame.height);
    }

    TrackerFrame out;
    out.time = now;
    double score = 0;
    std::optional<double> detectMs;
    if (analyse) {
        // The whole frame, as the detector searches it for hands, compared
        // with the picture as it was when it last moved rather than with the
        // frame before: a hand coming in a little each frame adds up to a move.
        std::vector<double> luma = LightMeter::sample(frame, QRectF(0, 0, 1, 1));
        if (PictureMotion::moved(m_stillLuma, luma)) {
            // Told before detect(), so the detector knows of the move when it searches this very
            // frame.
            m_request->pictureMoved();
            m_stillLuma = std::move(luma);
        }
        const double t0 = m_clock->nowMs();
        const std::vector<DetectedHand> hands = m_request->detect(frame, maxHands);
        detectMs = m_clock->nowMs() - t0;
        // Called with an empty list too, which is how the memory forgets a hand that has left.
        if (std::optional<ChosenHand> hand = m_hand.track(hands, m_crop)) {
            out.points = std::move(hand->points);
            score = hand->score;
        }
    } else {
        // The next analysed frame is compared with none, not with a stale one.
        m_stillLuma.clear();
    }

    // The engine is updated on frames without a hand as well, with absent points and a score of 0.
    if (feedPresent) {
        if (GestureEngine *e = engine())
            out.present = e->update(EngineInstance::present, out.points, score, now);
    }
    if (m_practicing) {
        if (GestureEngine *e = engine())
            out.practice = e->update(EngineInstance::practice, out.points, score, now);
    }
    if (m_onFrame)
        m_onFrame(out);

    // The light is passed as a function because the readout samples it only when a reading is due.
    // detectMs stays absent for frames that were not analysed.
    const std::optional<TrackerStatus> status = m_readout.frame(
        now, detectMs, [&] { return measureLight(frame, QRectF(m_crop.x0, 0, m_crop.xw, 1)); });
    if (status && m_onStatus)
        m_onStatus(*status);
}
