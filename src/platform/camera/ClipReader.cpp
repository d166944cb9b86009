/*
 * Plays a video through OpenCV or a list of pictures from memory, both handed out as 32-bit frames
 * by next(). The two factories build a reader first and return it only if the file opened or a
 * picture could be decoded; otherwise the caller gets null. A video is decoded one frame per call,
 * while pictures are all decoded in the constructor, so their next() merely walks an index.
 */
#include "platform/camera/ClipReader.h"

#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <vector>

namespace {

CameraFrame frameFromBgr(const cv::Mat &bgr)
{
    // A picture that failed to load arrives here as an empty Mat and leaves as a null frame.
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return {};
    QImage image(bgr.cols, bgr.rows, QImage::Format_ARGB32);
    // This Mat wraps the QImage's own memory and row stride. Size and type already match what
    // cvtColor produces, so it writes into the image instead of allocating a new buffer.
    cv::Mat bgra(bgr.rows, bgr.cols, CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return CameraFrame(image);
}

class VideoReader final : public ClipReader
{
public:
    // Read by FFmpeg alone: left to choose, OpenCV first asks libgphoto2,
    // which looks for cameras on the USB bus (and leaks what it finds).
    explicit VideoReader(const QString &path) : m_capture(QFile::encodeName(path).toStdString(), cv::CAP_FFMPEG) { }

    bool isOpen() const { return m_capture.isOpened(); }

    double framesPerSecond() const override
    {
        // Read from the file: anything but a plausible rate counts as none.
        const double fps = m_capture.get(cv::CAP_PROP_FPS);
        return std::isfinite(fps) && fps > 0 && fps <= 1000 ? fps : 0;
    }

    CameraFrame next() override
    {
        cv::Mat bgr;
        // At the end of the clip the read fails, so it rewinds and reads once more within the same
        // call. Only a second failure gives a null frame.
        if (!m_capture.read(bgr) || bgr.empty()) {
            m_capture.set(cv::CAP_PROP_POS_FRAMES, 0);
            if (!m_capture.read(bgr))
                return {};
        }
        return frameFromBgr(bgr);
    }

    std::optional<double> lastStampMs() const override
    {
        // The container's presentation time of the frame just read.
        const double stamp = m_capture.get(cv::CAP_PROP_POS_MSEC);
        return std::isfinite(stamp) && stamp >= 0 ? std::optional<double>(stamp) : std::nullopt;
    }

private:
    cv::VideoCapture m_capture;
};

class ImageReader final : public ClipReader
{
public:
    explicit ImageReader(const QStringList &paths)
    {
        for (const QString &path : paths) {
            CameraFrame frame = frameFromBgr(cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR));
            if (!frame.isNull())
                m_frames.push_back(frame);
        }
    }

    bool isEmpty() const { return m_frames.empty(); }

    CameraFrame next() override
    {
        if (m_frames.empty())
            return {};
        CameraFrame frame = m_frames[m_index];
        // With three pictures the index runs 0, 1, 2, 0; the check above keeps the divisor from
        // being zero.
        m_index = (m_index + 1) % m_frames.size();
        return frame;
    }

private:
    std::vector<CameraFrame> m_frames;
    size_t m_index = 0;
};

} // namespace

std::unique_ptr<ClipReader> ClipReader::openVideo(const QString &path)
{
    auto reader = std::make_unique<VideoReader>(path);
    if (!reader->isOpen())
        return nullptr;
    return reader;
}

std::unique_ptr<ClipReader> ClipReader::openImages(const QStringList &paths)
{
    auto reader = std::make_unique<ImageReader>(paths);
    if (reader->isEmpty())
        return nullptr;
    return reader;
}
