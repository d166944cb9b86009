// Prints what the overlay costs: the median time to step and draw one frame
// with a spotlight and a full laser trail at 1920 × 1080 with the software
// painter, and the CPU time an idle overlay uses over 10 seconds (after a
// burst of pointer movement has died down).
//
// Run it under an X server with a compositor for the real window, or with
// QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software.

#include "core/overlay/OverlayController.h"
#include "platform/QtTimers.h"
#include "core/overlay/PointerCanvas.h"
#include "core/overlay/PointerDrawing.h"
#include "core/overlay/PointerFootprint.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

constexpr double frame = 1.0 / 60;
const QSize screenSize(1920, 1080);

// The laser circling the screen's centre, the spotlight trailing it.
QPointF laserAt(double t)
{
    return QPointF(960 + 400 * std::cos(3 * t), 540 + 300 * std::sin(3 * t));
}

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printTimes(const char *what, const std::vector<double> &ms)
{
    std::printf("%s: median %.2f ms, min %.2f ms, max %.2f ms over %zu frames\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), ms.size());
}

// Steps and draws 600 frames of the circling laser with a trailing
// spotlight, each either over the whole canvas or, as the overlay's canvas
// does, only over the area that changed since the frame before.
std::vector<double> frameTimes(bool onlyChanged)
{
    QImage canvas(screenSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    PointerPhysics physics;
    double t = 1.0;
    // A second of movement fills the trail.
    for (; t < 2.0; t += frame)
        physics.step(t, laserAt(t), laserAt(t - 0.2), false);

    const double radius = PointerCanvas::spotRadius(screenSize);
    PointerFootprint drawn;
    std::vector<double> ms;
    for (int i = 0; i < 600; ++i, t += frame) {
        const auto start = std::chrono::steady_clock::now();
        physics.step(t, laserAt(t), laserAt(t - 0.2), false);
        const PointerFootprint next = PointerFootprint::of(physics, true);
        const QRect area = onlyChanged ? PointerFootprint::changedArea(drawn, next, screenSize, radius).toAlignedRect()
                                       : QRect(QPoint(0, 0), screenSize);
        drawn = next;
        QPainter painter(&canvas);
        painter.setClipRect(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        PointerDrawing::draw(painter, screenSize, physics, t, QColor(0xE5, 0x32, 0x2D), true, SpotStyle::overlay,
                             radius);
        painter.end();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("  (trail of %zu samples)\n", physics.trail.size());
    return ms;
}

void benchFrame()
{
    printTimes("frame with spotlight and full laser trail at 1920x1080, software painter, whole canvas",
               frameTimes(false));
    printTimes("the same, only the area that changed (as the overlay's canvas draws it)", frameTimes(true));
}

// Runs the event loop for `seconds` and gives the CPU time it used.
double cpuWhileRunning(double seconds)
{
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return cpuSeconds() - before;
}

void benchIdle()
{
    QQmlEngine engine;
    OverlayController controller{engine, QtTimers::shared()};
    QScreen *screen = QGuiApplication::primaryScreen();
    controller.show(screen);

    // Two seconds of a moving laser, then nothing: the overlay stops animating
    // 0.6 s later.
    QTimer feed;
    double t = 0;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        t += frame;
        controller.pointer(Pt{0.5 + 0.2 * std::cos(3 * t), 0.5 + 0.2 * std::sin(3 * t)}, std::nullopt);
    });
    feed.start(33);
    const double busy = cpuWhileRunning(2.0);
    feed.stop();
    controller.pointer(std::nullopt, std::nullopt);
    cpuWhileRunning(1.0);

    std::printf("overlay on %s (%dx%d, %s): animating used %.0f ms CPU per second\n", qPrintable(screen->name()),
                screen->geometry().width(), screen->geometry().height(),
                qPrintable(QGuiApplication::platformName()), busy / 2.0 * 1000);
    std::printf("  still animating after the pointer went: %s\n", controller.state().animating() ? "yes" : "no");
    const double idle = cpuWhileRunning(10.0);
    std::printf("idle overlay over 10 s: %.1f ms CPU (%.3f %% of one core)\n", idle * 1000, idle / 10.0 * 100);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchFrame();
    benchIdle();
    return 0;
}
