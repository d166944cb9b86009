#include "platform/camera/ClipCameraBackend.h"

#include "platform/camera/ClipReader.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

const QString ClipCameraBackend::deviceId = QStringLiteral("clip");

namespace {

class ClipSession final : public CameraSession
{
public:
    ClipSession(Timers &timers, const Clock &clock, ClipCameraBackend::Opener open, bool isVideo,
                std::optional<double> fps)
        : m_timers(timers), m_clock(clock), m_open(std::move(open)), m_isVideo(isVideo), m_fps(fps)
    {
    }

    void start(const QString &, std::shared_ptr<FrameOutput> output, Started started) override
    {
        stop();
        m_reader = m_open();
        if (!m_reader) {
            started(CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("The clip cannot be read.")});
            return;
        }
        started(std::nullopt);
        const double own = m_reader->framesPerSecond();
        const double fps = m_fps.value_or(own > 0 ? own : ClipCameraBackend::defaultFps);
        if (m_isVideo && !m_fps) {
            playAtOwnPace(std::move(output), 1000.0 / fps);
            return;
        }
        const int intervalMs = fps > 0 ? int(std::lround(1000.0 / fps)) : 0;
        m_timer = m_timers.repeating([this, output] { output->offer(m_reader->next()); });
        m_timer->start(intervalMs);
    }

    void stop() override
    {
        m_timer.reset();
        m_reader.reset();
        m_next = {};
        m_shown = {};
    }

    bool isRunning() const override { return m_timer != nullptr; }

    void setRuntimeErrorHandler(std::function<void()> handler) override { m_onError = std::move(handler); }

private:
    // As a camera filming the clip would: a frame every `frameMs`, each
    // showing the clip's picture of that moment, which stays until the next
    // picture's own time stamp. A clip made at an uneven rate then runs at its
    // own speed, and a hand it holds still is seen in as many frames as a
    // camera would see it. Times are counted from when a picture was due
    // rather than when a timer fired, so the timers' lateness does not add up
    // over a loop. Pictures closer together than a frame are passed over, as
    // a camera would: a frame shows the last one whose time has come.
    void playAtOwnPace(std::shared_ptr<FrameOutput> output, double frameMs)
    {
        readNext();
        m_nextDueMs = m_clock.nowMs() + frameMs;
        m_tickDueMs = m_nextDueMs;
        m_timer = m_timers.oneShot([this, output, frameMs] {
            const double now = m_clock.nowMs();
            // Fallen behind by more than a frame (a busy machine): counted
            // on from a frame ago rather than through every picture missed.
            if (now >= m_nextDueMs)
                m_nextDueMs = std::max(m_nextDueMs, now - frameMs);
            for (int read = 0; now >= m_nextDueMs && read < ClipCameraBackend::maxPicturesPerFrame; ++read) {
                m_shown = m_next;
                const std::optional<double> shownStamp = m_nextStamp;
                readNext();
                m_nextDueMs += ClipCameraBackend::frameGapMs(shownStamp, m_nextStamp, frameMs);
            }
            output->offer(m_shown);
            m_tickDueMs = std::max(m_tickDueMs + frameMs, now - frameMs);
            m_timer->start(int(std::lround(std::max(0.0, m_tickDueMs - now))));
        });
        m_timer->start(int(std::lround(frameMs)));
    }

    void readNext()
    {
        m_next = m_reader->next();
        m_nextStamp = m_reader->lastStampMs();
    }

    Timers &m_timers;
    const Clock &m_clock;
    ClipCameraBackend::Opener m_open;
    bool m_isVideo;
    std::optional<double> m_fps;
    std::unique_ptr<ClipReader> m_reader;
    std::unique_ptr<Timer> m_timer;
    std::function<void()> m_onError;
    // At its own pace: the picture shown now, the next one, its stamp and
    // when it is due.
    CameraFrame m_shown;
    CameraFrame m_next;
    std::optional<double> m_nextStamp;
    double m_nextDueMs = 0;
    // When the next frame goes out.
    double m_tickDueMs = 0;
};

} // namespace

ClipCameraBackend::ClipCameraBackend(QStringList paths, Opener open, bool isVideo, std::optional<double> fps,
                                     Timers &timers, const Clock &clock)
    : m_paths(std::move(paths))
    , m_open(std::move(open))
    , m_isVideo(isVideo)
    , m_fps(fps)
    , m_timers(&timers)
    , m_clock(&clock)
{
}

double ClipCameraBackend::frameGapMs(std::optional<double> shownStampMs, std::optional<double> nextStampMs,
                                     double frameMs)
{
    if (!shownStampMs || !nextStampMs || !(*nextStampMs > *shownStampMs))
        return frameMs;
    return std::min(*nextStampMs - *shownStampMs, maxFrameGapMs);
}

std::shared_ptr<ClipCameraBackend> ClipCameraBackend::fromVideo(const QString &path, std::optional<double> fps,
                                                                Timers &timers, const Clock &clock)
{
    return std::shared_ptr<ClipCameraBackend>(
        new ClipCameraBackend({path}, [path] { return ClipReader::openVideo(path); }, true, fps, timers, clock));
}

std::shared_ptr<ClipCameraBackend> ClipCameraBackend::fromImages(const QStringList &paths, double fps,
                                                                 Timers &timers)
{
    return std::shared_ptr<ClipCameraBackend>(new ClipCameraBackend(
        paths, [paths] { return ClipReader::openImages(paths); }, false, fps, timers, SteadyClock::shared()));
}

std::shared_ptr<ClipCameraBackend> ClipCameraBackend::fromReader(Opener open, Timers &timers, const Clock &clock)
{
    return std::shared_ptr<ClipCameraBackend>(
        new ClipCameraBackend({}, std::move(open), true, std::nullopt, timers, clock));
}

std::vector<CameraDevice> ClipCameraBackend::devices() const
{
    const QString name = m_paths.isEmpty() ? QStringLiteral("Recorded clip") : QFileInfo(m_paths.first()).fileName();
    return {CameraDevice{deviceId, name, true}};
}

std::optional<CameraDevice> ClipCameraBackend::defaultDevice() const
{
    return devices().front();
}

std::optional<CameraOpenError> ClipCameraBackend::open(const QString &id)
{
    if (id != deviceId)
        return CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("No such clip.")};
    for (const QString &path : m_paths) {
        if (QFileInfo(path).isReadable())
            return std::nullopt;
    }
    return CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("The clip cannot be read.")};
}

std::unique_ptr<CameraSession> ClipCameraBackend::makeSession(std::weak_ptr<SerialQueue>)
{
    return std::make_unique<ClipSession>(*m_timers, *m_clock, m_open, m_isVideo, m_fps);
}
