// What one 640×480 webcam frame costs on its way to the hand-pose detector,
// through the product's own path: a video frame in the camera's format (YUYV or
// MJPEG, made here from a photo of a hand) turned into the tracker's frame,
// then cut into the palm network's input. Prints the median over 200 frames of
// each step and the format of the picture each step leaves behind.
#include "WebcamFrames.h"

#include "platform/camera/VideoFrameConversion.h"
#include "platform/handpose/HandCrop.h"

#include <QGuiApplication>
#include <QImage>
#include <QVideoFrame>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 200;

// Each round on a fresh frame: a video frame keeps the picture it was
// turned into, so a second conversion of the same frame costs nothing.
double medianMs(const std::function<QVideoFrame()> &make, const std::function<void(const QVideoFrame &)> &run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const QVideoFrame frame = make();
        const auto t0 = std::chrono::steady_clock::now();
        run(frame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + rounds / 2, ms.end());
    return ms[rounds / 2];
}

const char *formatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32: return "RGB32";
    case QImage::Format_ARGB32: return "ARGB32";
    case QImage::Format_ARGB32_Premultiplied: return "ARGB32_Premultiplied";
    case QImage::Format_RGBA8888: return "RGBA8888";
    case QImage::Format_RGBX8888: return "RGBX8888";
    default: return "other";
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QImage photo(QStringLiteral("/usr/share/doc/opencv-doc/opencv4/html/handSrc.jpg"));
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read handSrc.jpg (install opencv-doc)\n");
        return 1;
    }
    const QImage rgb = photo.scaled(640, 480).convertToFormat(QImage::Format_RGB32);
    const HandRegion whole{0.5, 0.5, 1.0, 4.0 / 3, 0};

    std::printf("| camera format | Qt's picture | to the tracker's frame | palm input from it | frame format |\n"
                "|---|---|---|---|---|\n");
    const std::pair<const char *, std::function<QVideoFrame()>> formats[] = {
        {"YUYV", [&] { return WebcamFrames::yuyv(rgb); }}, {"MJPEG", [&] { return WebcamFrames::mjpeg(rgb); }}};
    for (const auto &[name, make] : formats) {
        const QImage qt = make().toImage();
        const double qtMs = medianMs(make, [](const QVideoFrame &f) { f.toImage(); });
        const CameraFrame converted = toCameraFrame(make());
        const double toFrameMs = medianMs(make, [](const QVideoFrame &f) { toCameraFrame(f); });
        const double cropMs = medianMs(make, [&](const QVideoFrame &) {
            HandCrop::image(converted.view(), whole, 192, 192, HandCrop::Border::black);
        });
        std::printf("| %s | %.2f ms (%s) | %.2f ms | %.2f ms | %s |\n", name, qtMs, formatName(qt.format()), toFrameMs,
                    cropMs, formatName(converted.image().format()));
    }
    return 0;
}
