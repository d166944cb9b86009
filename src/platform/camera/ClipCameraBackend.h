#pragma once

#include "platform/Clock.h"
#include "platform/QtTimers.h"
#include "platform/camera/CameraBackend.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClipReader;

// A camera that plays a recorded clip: a video file or a list of pictures,
// looped, at a frame rate (0: as fast as the session queue runs), paced by
// timers made on the session queue. A video plays at its own pace unless a
// rate is given: frames go out at the clip's rate, each showing the picture
// of its own time stamp, so the gestures in it keep their speed, also in a
// clip whose pictures come at uneven times. A test and development seam; it
// offers one built-in device.
class ClipCameraBackend final : public CameraBackend
{
public:
    // The rate of a video that does not tell its own.
    static constexpr double defaultFps = 30;
    // The longest a frame of a video is shown, whatever its stamps say.
    static constexpr double maxFrameGapMs = 10000;
    // The most pictures a frame reads to reach the one of its time, far more
    // than any real clip packs into a frame: a clip whose stamps crowd closer
    // falls behind and is counted on from the next frame.
    static constexpr int maxPicturesPerFrame = 64;
    // Opens the clip anew at each start; null when it cannot be read.
    using Opener = std::function<std::unique_ptr<ClipReader>()>;

    // How long after the frame shown now the next one is due, from their time
    // stamps: a frame of `frameMs` where the clip starts over or a stamp is
    // missing or does not move on, at most maxFrameGapMs.
    static double frameGapMs(std::optional<double> shownStampMs, std::optional<double> nextStampMs, double frameMs);

    // A video played at its own pace, unless `fps` is given: then every frame
    // it decodes comes one 1/fps after the other (0: as fast as the queue
    // runs), for tests that sweep through a clip quickly.
    static std::shared_ptr<ClipCameraBackend> fromVideo(const QString &path, std::optional<double> fps = std::nullopt,
                                                        Timers &timers = QtTimers::shared(),
                                                        const Clock &clock = SteadyClock::shared());
    static std::shared_ptr<ClipCameraBackend> fromImages(const QStringList &paths, double fps,
                                                         Timers &timers = QtTimers::shared());
    // A clip from any reader, played as a video at its own pace. It names no
    // file, so open() finds nothing to read; its sessions play it anyway.
    static std::shared_ptr<ClipCameraBackend> fromReader(Opener open, Timers &timers, const Clock &clock);

    static const QString deviceId;

    std::vector<CameraDevice> devices() const override;
    std::optional<CameraDevice> defaultDevice() const override;
    CameraAccess access() const override { return CameraAccess::authorized; }
    void requestAccess(std::function<void(bool granted)> answer) override { answer(true); }
    std::optional<CameraOpenError> open(const QString &deviceId) override;
    std::unique_ptr<CameraSession> makeSession(std::weak_ptr<SerialQueue> sessionQueue) override;
    void watchDisconnects(std::function<void(const QString &deviceId)>) override { }

private:
    ClipCameraBackend(QStringList paths, Opener open, bool isVideo, std::optional<double> fps, Timers &timers,
                      const Clock &clock);

    QStringList m_paths;
    Opener m_open;
    bool m_isVideo;
    std::optional<double> m_fps;
    Timers *m_timers;
    const Clock *m_clock;
};
