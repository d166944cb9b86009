#include "platform/camera/ClipCameraBackend.h"

#include "platform/camera/ClipReader.h"

#include <QFileInfo>

#include <cmath>

const QString ClipCameraBackend::deviceId = QStringLiteral("clip");

namespace {

class ClipSession final : public CameraSession
{
public:
    ClipSession(Timers &timers, QStringList paths, bool isVideo, std::optional<double> fps)
        : m_timers(timers), m_paths(std::move(paths)), m_isVideo(isVideo), m_fps(fps)
    {
    }

    void start(const QString &, std::shared_ptr<FrameOutput> output, Started started) override
    {
        stop();
        m_reader = m_isVideo ? ClipReader::openVideo(m_paths.value(0)) : ClipReader::openImages(m_paths);
        if (!m_reader) {
            started(CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("The clip cannot be read.")});
            return;
        }
        started(std::nullopt);
        const double own = m_reader->framesPerSecond();
        const double fps = m_fps.value_or(own > 0 ? own : ClipCameraBackend::defaultFps);
        const int intervalMs = fps > 0 ? int(std::lround(1000.0 / fps)) : 0;
        m_timer = m_timers.repeating([this, output] { output->offer(m_reader->next()); });
        m_timer->start(intervalMs);
    }

    void stop() override
    {
        m_timer.reset();
        m_reader.reset();
    }

    bool isRunning() const override { return m_timer != nullptr; }

    void setRuntimeErrorHandler(std::function<void()> handler) override { m_onError = std::move(handler); }

private:
    Timers &m_timers;
    QStringList m_paths;
    bool m_isVideo;
    std::optional<double> m_fps;
    std::unique_ptr<ClipReader> m_reader;
    std::unique_ptr<Timer> m_timer;
    std::function<void()> m_onError;
};

} // namespace

ClipCameraBackend::ClipCameraBackend(QStringList paths, bool isVideo, std::optional<double> fps, Timers &timers)
    : m_paths(std::move(paths)), m_isVideo(isVideo), m_fps(fps), m_timers(&timers)
{
}

std::shared_ptr<ClipCameraBackend> ClipCameraBackend::fromVideo(const QString &path, std::optional<double> fps,
                                                                Timers &timers)
{
    return std::shared_ptr<ClipCameraBackend>(new ClipCameraBackend({path}, true, fps, timers));
}

std::shared_ptr<ClipCameraBackend> ClipCameraBackend::fromImages(const QStringList &paths, double fps,
                                                                 Timers &timers)
{
    return std::shared_ptr<ClipCameraBackend>(new ClipCameraBackend(paths, false, fps, timers));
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
    return std::make_unique<ClipSession>(*m_timers, m_paths, m_isVideo, m_fps);
}
