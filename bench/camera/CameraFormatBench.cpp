// What one 640×480 webcam frame costs on its way to the hand-pose detector,
// through the product's own path: a video frame in the camera's format (YUYV or
// MJPEG, made here from a photo of a hand) turned into the tracker's frame,
// then cut into the palm network's input. Prints the median over 200 frames of
// each step and the format of the picture each step leaves behind; then what
// the two crops of each frame cost with the portable sampling code (one pixel
// at a time) and with the processor's best, measured side by side.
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

// The median of `rounds` runs of each job, taken in turn so that all see the
// same state of the machine.
std::vector<double> medianMsSideBySide(const std::vector<std::function<void()>> &jobs)
{
    std::vector<std::vector<double>> ms(jobs.size());
    for (int i = 0; i < rounds; ++i)
        for (size_t j = 0; j < jobs.size(); ++j) {
            const auto t0 = std::chrono::steady_clock::now();
            jobs[j]();
            ms[j].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    std::vector<double> medians;
    for (std::vector<double> &times : ms) {
        std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
        medians.push_back(times[rounds / 2]);
    }
    return medians;
}

const char *isaName(CpuKernels::Isa isa)
{
    return CpuKernels::usesAvx2(isa) ? "AVX2" : "portable";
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

    // The palm network's letterboxed input, and the landmark network's from
    // a hand's region turned as a tilted hand turns it.
    const CpuKernels::Isa best = CpuKernels::bestIsa();
    std::printf("\n| frame | crop | portable, new vector (as before) | portable, kept buffer | %s, kept buffer "
                "| before ÷ %s |\n|---|---|---|---|---|---|\n",
                isaName(best), isaName(best));
    const struct
    {
        const char *name;
        HandRegion region;
        int size;
        HandCrop::Border border;
    } crops[] = {{"palm 192×192, letterboxed", whole, 192, HandCrop::Border::black},
                 {"landmark 224×224, turned 0.3", HandRegion{0.45, 0.5, 0.4, 0.4 * 4 / 3, 0.3}, 224,
                  HandCrop::Border::repeat}};
    for (const auto &[name, make] : formats) {
        const CameraFrame converted = toCameraFrame(make());
        const FrameView view = converted.view();
        for (const auto &crop : crops) {
            std::vector<float> buffer(size_t(crop.size) * crop.size * 3);
            const auto into = [&](CpuKernels::Isa isa) -> std::function<void()> {
                return [&, isa] { HandCrop::image(isa, view, crop.region, crop.size, crop.size, crop.border, buffer); };
            };
            const std::vector<double> ms = medianMsSideBySide(
                {[&] { HandCrop::image(CpuKernels::Isa::portable, view, crop.region, crop.size, crop.size, crop.border); },
                 into(CpuKernels::Isa::portable), into(best)});
            std::printf("| %s | %s | %.3f ms | %.3f ms | %.3f ms | %.1f× |\n",
                        view.layout == FrameView::Layout::yuyv ? "YUYV" : "BGRA", crop.name, ms[0], ms[1], ms[2],
                        ms[0] / ms[2]);
        }
    }
    return 0;
}
