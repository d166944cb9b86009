/*
 * Finds cameras through Qt Multimedia, asks their V4L2 nodes whether they can be used, and streams
 * them into a FrameOutput. Frames are converted on Qt's streaming thread and posted to the session
 * queue, where the first one reports the start as a success. A shared slot holds that report while
 * it is pending: an error that finds it filled fails the start, and an error that finds it empty
 * goes to the runtime error handler. Unplugged cameras are found by comparing device lists.
 */
#include "platform/camera/QtCameraBackend.h"

#include "platform/camera/AudioNotice.h"
#include "platform/camera/CameraFormatChoice.h"
#include "platform/camera/VideoFrameConversion.h"

#include <QCamera>
#include <QCameraDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A camera wired to an internal port reports its USB port as "fixed"; a
// plugged-in one as "removable" or "unknown".
bool isBuiltIn(const QString &devicePath)
{
    const QString node = QFileInfo(devicePath).fileName();
    // For /dev/video0 this reads /sys/class/video4linux/video0/device/../removable. The "device"
    // link leads to the USB interface, and its parent is the USB device that has the attribute. A
    // camera without that file counts as not built in.
    QFile removable(QStringLiteral("/sys/class/video4linux/%1/device/../removable").arg(node));
    if (!removable.open(QIODevice::ReadOnly))
        return false;
    return removable.readAll().trimmed() == "fixed";
}

CameraDevice toDevice(const QCameraDevice &device)
{
    const QString id = QString::fromUtf8(device.id());
    return CameraDevice{id, device.description(), isBuiltIn(id)};
}

// Searches the list as it is now, so an empty result means the camera is not connected at this
// moment.
std::optional<QCameraDevice> findDevice(const QString &id)
{
    for (const QCameraDevice &device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == id)
            return device;
    }
    return std::nullopt;
}

// Only the failed kind carries the system's text; denied and inUse say enough by themselves.
std::optional<CameraOpenError> errorFromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return CameraOpenError{CameraOpenError::Kind::denied, {}};
    case EBUSY:
        return CameraOpenError{CameraOpenError::Kind::inUse, {}};
    default:
        return CameraOpenError{CameraOpenError::Kind::failed, QString::fromLocal8Bit(std::strerror(error))};
    }
}

// Opening a video node succeeds even while another program streams from it;
// asking for capture buffers is what fails then, with EBUSY.
std::optional<CameraOpenError> probeNode(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno);
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    request.count = 1;
    std::optional<CameraOpenError> result;
    // Only EBUSY counts against the camera. Any other refusal is passed over here and left for the
    // real start to report.
    if (::ioctl(fd, VIDIOC_REQBUFS, &request) < 0) {
        if (errno == EBUSY)
            result = CameraOpenError{CameraOpenError::Kind::inUse, {}};
    } else {
        // Asking for zero buffers releases the one just granted, so the probe does not itself keep
        // the camera busy.
        request.count = 0;
        ::ioctl(fd, VIDIOC_REQBUFS, &request);
    }
    ::close(fd);
    return result;
}

// The capture session and sink are made at the first start and kept for later ones; the QCamera is
// made anew for each start and dropped by removeCamera().
class QtCameraSession final : public CameraSession
{
public:
    explicit QtCameraSession(std::weak_ptr<SerialQueue> sessionQueue) : m_queue(std::move(sessionQueue)) { }

    void start(const QString &deviceId, std::shared_ptr<FrameOutput> output, Started started) override
    {
        // The old camera goes before the new report is stored, so an error raised while it shuts
        // down cannot be taken for a failure of the new start.
        removeCamera();
        *m_started = std::move(started);
        if (!m_capture) {
            m_capture = std::make_unique<QMediaCaptureSession>();
            m_sink = std::make_unique<QVideoSink>();
            m_capture->setVideoSink(m_sink.get());
        }
        // The handler below captures the output, so it is connected again only when the output
        // changes. A connection kept from an earlier start still finds the new report, because
        // m_started is refilled in place and never replaced.
        if (output != m_output) {
            m_output = std::move(output);
            QObject::disconnect(m_sink.get(), nullptr, nullptr, nullptr);
            // Runs on the streaming thread: the frame is converted there and
            // only the finished BGRA picture crosses to the session queue.
            QObject::connect(
                    m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                    [queue = m_queue, out = std::weak_ptr<FrameOutput>(m_output),
                     started = std::weak_ptr<Started>(m_started)](const QVideoFrame &videoFrame) {
                        CameraFrame frame = toCameraFrame(videoFrame);
                        // The posted work holds weak pointers and no pointer to the session, so it
                        // may run after the session is gone; the report can then no longer be
                        // locked and is skipped.
                        SerialQueue::postTo(queue, [out, started, frame] {
                            // The first frame is what makes a start a success.
                            if (auto pending = started.lock(); pending && *pending)
                                std::exchange(*pending, nullptr)(std::nullopt);
                            if (auto output = out.lock())
                                output->offer(frame);
                        });
                    },
                    Qt::DirectConnection);
        }
        // Looked up again because the camera may have been unplugged since open() checked it.
        const std::optional<QCameraDevice> device = findDevice(deviceId);
        if (!device) {
            failed(QStringLiteral("The device is gone."));
            return;
        }
        m_camera = std::make_unique<QCamera>(*device);
        const QList<QCameraFormat> formats = device->videoFormats();
        std::vector<QSize> sizes;
        for (const QCameraFormat &format : formats)
            sizes.push_back(format.resolution());
        // sizes runs parallel to formats, so the chosen index fits both. Without a choice the
        // camera keeps its default format.
        if (const std::optional<size_t> chosen = preferredFormat(sizes))
            m_camera->setCameraFormat(formats[qsizetype(*chosen)]);
        // The lambda uses this, which holds because the connection ends with m_camera, and the
        // destructor removes the camera before the other members go.
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(),
                         [this, deviceId](QCamera::Error error, const QString &text) {
                             if (error == QCamera::NoError)
                                 return;
                             // Another program may have taken the device since
                             // the check: ask the node again what it is.
                             const std::optional<CameraOpenError> now =
                                     *m_started && deviceId.startsWith(QLatin1String("/dev/")) ? probeNode(deviceId)
                                                                                              : std::nullopt;
                             // A probe that says in use or denied is more precise than Qt's error
                             // and wins; a plain failure gives way to Qt's text.
                             if (now && now->kind != CameraOpenError::Kind::failed)
                                 startFailed(*now);
                             else
                                 failed(text);
                         });
        m_capture->setCamera(m_camera.get());
        m_camera->start();
    }

    void stop() override
    {
        *m_started = nullptr;
        // The report is emptied first, so a frame still waiting in the queue cannot announce
        // success for a start that was stopped.
        removeCamera();
    }

    bool isRunning() const override { return m_camera && m_camera->isActive(); }

    void setRuntimeErrorHandler(std::function<void()> handler) override { m_onError = std::move(handler); }

    ~QtCameraSession() override { removeCamera(); }

private:
    void removeCamera()
    {
        if (!m_camera)
            return;
        m_camera->stop();
        // The capture session only refers to the camera, so it is detached before the camera is
        // destroyed.
        m_capture->setCamera(nullptr);
        m_camera.reset();
    }

    // Before the first frame the start fails; after it the running session does.
    void failed(const QString &text)
    {
        if (*m_started)
            startFailed(CameraOpenError{CameraOpenError::Kind::failed, text});
        else if (m_onError)
            m_onError();
    }
    void startFailed(const CameraOpenError &error)
    {
        // The slot is emptied before the call, so the report is given once and a later error
        // counts as a runtime error.
        std::exchange(*m_started, nullptr)(error);
    }

    std::weak_ptr<SerialQueue> m_queue;
    std::unique_ptr<QMediaCaptureSession> m_capture;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
    // Keeps the output alive, since the frame handler holds it only weakly, and tells start()
    // whether the output changed.
    std::shared_ptr<FrameOutput> m_output;
    // The start's report while its first frame is awaited; empty otherwise.
    std::shared_ptr<Started> m_started = std::make_shared<Started>();
    std::function<void()> m_onError;
};

} // namespace

QtCameraBackend::QtCameraBackend()
{
    quietAudioNotice();
}
QtCameraBackend::~QtCameraBackend() = default;

std::vector<CameraDevice> QtCameraBackend::listDevices()
{
    // Repeated here because this function is static and can run before any backend has been
    // constructed.
    quietAudioNotice();
    std::vector<CameraDevice> result;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        result.push_back(toDevice(device));
    return result;
}

std::vector<CameraDevice> QtCameraBackend::devices() const
{
    return listDevices();
}

std::optional<CameraDevice> QtCameraBackend::defaultDevice() const
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // The default must also appear in the device list, since open() and start() look a camera up
    // there by its id.
    if (device.isNull() || !findDevice(QString::fromUtf8(device.id())))
        return std::nullopt;
    return toDevice(device);
}

// Linux asks no question: access is off only when cameras exist and none of
// them may be opened.
CameraAccess QtCameraBackend::access() const
{
    const std::vector<CameraDevice> all = listDevices();
    if (all.empty())
        return CameraAccess::authorized;
    // The first node that opens settles it. So does any error other than a refused permission, as
    // it says nothing about access. With two cameras, both must give EACCES or EPERM for the
    // answer to be denied.
    for (const CameraDevice &device : all) {
        const int fd = ::open(QFile::encodeName(device.id).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return CameraAccess::authorized;
        }
        if (errno != EACCES && errno != EPERM)
            return CameraAccess::authorized;
    }
    return CameraAccess::denied;
}

void QtCameraBackend::requestAccess(std::function<void(bool granted)> answer)
{
    // There is no prompt to wait for, so the answer is given before this returns.
    answer(access() == CameraAccess::authorized);
}

std::optional<CameraOpenError> QtCameraBackend::open(const QString &deviceId)
{
    if (!findDevice(deviceId))
        return CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("The device is gone.")};
    // An id that is not a device node cannot be probed, so being listed is enough.
    if (!deviceId.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    return probeNode(deviceId);
}

std::unique_ptr<CameraSession> QtCameraBackend::makeSession(std::weak_ptr<SerialQueue> sessionQueue)
{
    return std::make_unique<QtCameraSession>(std::move(sessionQueue));
}

void QtCameraBackend::watchDisconnects(std::function<void(const QString &deviceId)> handler)
{
    // The old watcher goes first, so an empty handler simply ends the watching.
    m_watcher.reset();
    if (!handler)
        return;
    // Taken before the signal is connected, so the first change already has a list to be compared
    // with.
    m_known = listDevices();
    m_watcher = std::make_unique<QMediaDevices>();
    QObject::connect(m_watcher.get(), &QMediaDevices::videoInputsChanged, m_watcher.get(),
                     [this, handler = std::move(handler)] {
                         // The signal tells only that something changed. If a and b were known and
                         // b and c are present now, the handler is called for a; c is not reported
                         // but becomes part of the list for the next comparison.
                         const std::vector<CameraDevice> now = listDevices();
                         for (const CameraDevice &old : m_known) {
                             const bool stillThere = std::any_of(now.begin(), now.end(), [&](const CameraDevice &d) {
                                 return d.id == old.id;
                             });
                             if (!stillThere)
                                 handler(old.id);
                         }
                         m_known = now;
                     });
}
