// The presenting loop on a real desktop (an X display with a window manager):
// the application model on the system's parts, a camera playing a grey
// picture, and a detector stand-in finding recorded hand poses.
//
//   presenting_bench            all three figures
//   taskset -c 0,1 presenting_bench cpu
//
// latency: from the frame in which the engine fires a slide change to the key
//   press reaching another X client, over 100 presses;
// cpu: the whole process, presenting at 30 frames/s with a hand in view (with
//   and without the laser), and idle (not presenting, no window), in % of one
//   core; the hand-pose network is not part of it (its own benchmark);
// memory: resident size over 10,000 presented frames.

#include "core/model/DesktopPresenter.h"
#include "core/store/Store.h"
#include "platform/desktop/QuickBackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>

Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

bool within(int ms, const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// Runs the event loop for `ms` without polling, so the figures are the
// model's own.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident size in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

// % of one core over `ms` of running the event loop.
double cpuPercent(int ms)
{
    const double before = cpuSeconds();
    runFor(ms);
    return (cpuSeconds() - before) / (ms / 1000.0) * 100;
}

std::map<std::string, std::vector<double>> poses()
{
    QProcess node;
    node.start(QStringLiteral(KORVANI_NODE), {QStringLiteral(KORVANI_POSES)});
    node.waitForFinished(60'000);
    const QJsonObject json = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    std::map<std::string, std::vector<double>> found;
    for (const QString &name : json.keys())
        found[name.toStdString()] = ReplayDetector::poseOf(json.value(name).toArray());
    return found;
}

void latency(SystemParts &system, const QString &folder, std::map<std::string, std::vector<double>> &pose)
{
    QProcess window;
    QStringList lines;
    QObject::connect(&window, &QProcess::readyReadStandardOutput, [&] {
        while (window.canReadLine())
            lines << QString::fromUtf8(window.readLine()).trimmed();
    });
    window.start(QStringLiteral(KORVANI_KEY_WINDOW), {QStringLiteral("KeyClock"), QStringLiteral("clock")});
    if (!within(10'000, [&] { return lines.contains(QStringLiteral("focus")); })) {
        std::printf("latency: the key window never took the focus\n");
        return;
    }
    Presenter presenter(system, folder);
    AppModel &model = *presenter.model;
    presenter.show(pose["open"]);
    model.start();
    within(20'000, [&] { return model.live().shape == QStringLiteral("open"); });

    std::vector<double> latencies;
    for (int press = 0; press < 100; ++press) {
        lines.clear();
        const int events = model.live().events;
        presenter.show(pose["right"]);
        if (!within(5'000, [&] { return model.live().events > events; }))
            break;
        // The event's frame has been handled in full; its time is the last
        // refresh of the readout.
        QCoreApplication::processEvents();
        const double firedAt = model.lastLiveAt();
        if (!within(2'000, [&] { return !lines.isEmpty() && lines.last().startsWith(QStringLiteral("key ")); }))
            break;
        // The steady clock reads the monotonic clock plus 1 ms.
        const double arrivedAt = lines.last().section(QLatin1Char(' '), 2, 2).toDouble() + 1.0;
        latencies.push_back(arrivedAt - firedAt);
        presenter.show(pose["open"]);
        within(3'000, [&] { return model.live().shape == QStringLiteral("open"); });
        runFor(300);
    }
    model.stop();
    window.kill();
    window.waitForFinished();
    if (latencies.empty()) {
        std::printf("latency: no press arrived\n");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("latency, engine event frame to key press at the X client: %zu presses, median %.1f ms, "
                "worst %.1f ms, best %.1f ms\n",
                latencies.size(), latencies[latencies.size() / 2], latencies.back(), latencies.front());
}

void cpu(SystemParts &system, const QString &folder, std::map<std::string, std::vector<double>> &pose)
{
    Presenter presenter(system, folder);
    AppModel &model = *presenter.model;
    runFor(3'000);
    std::printf("cpu, idle (not presenting, no window): %.2f %% of one core\n", cpuPercent(20'000));
    presenter.show(pose["open"]);
    model.start();
    runFor(3'000);
    std::printf("cpu, presenting at 30 frames/s with a hand in view: %.1f %% of one core (camera %d frames/s)\n",
                cpuPercent(20'000), model.live().fps);
    presenter.show(pose["up"]);
    runFor(3'000);
    std::printf("cpu, presenting with the laser drawn (index finger up): %.1f %% of one core\n", cpuPercent(20'000));
    model.stop();
}

void memory(SystemParts &system, const QString &folder, std::map<std::string, std::vector<double>> &pose)
{
    Presenter presenter(system, folder, 0);
    AppModel &model = *presenter.model;
    int frames = 0;
    QObject counter;
    presenter.detector->onDetect = [&counter, &frames] {
        QMetaObject::invokeMethod(&counter, [&frames] { ++frames; }, Qt::QueuedConnection);
    };
    presenter.show(pose["open"]);
    model.start();
    std::printf("memory over presented frames (resident MB):");
    for (int mark = 1000; mark <= 10'000; mark += 1000) {
        within(600'000, [&] { return frames >= mark; });
        std::printf(" %d: %.1f", mark, residentMb());
        std::fflush(stdout);
    }
    std::printf("\n");
    model.stop();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("needs an X display with a window manager\n");
        return 1;
    }
    // The renderer the application picks (QSG_RHI_BACKEND=opengl keeps OpenGL).
    std::printf("Qt Quick renderer: %s\n", QuickBackend::choose() ? "software" : "as Qt chooses");
    QTemporaryDir folder;
    Store::useFolderForTesting(folder.filePath(QStringLiteral("store")));
    Store::setConsent(Consent::now());
    KorvaniSettings settings;
    settings.hideOnStart = false;
    Store::setSettings(settings);
    auto pose = poses();
    if (pose.size() < 4) {
        std::printf("node could not give the hand poses\n");
        return 1;
    }
    SystemParts system;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == QStringLiteral("latency"))
        latency(system, folder.path(), pose);
    if (only.isEmpty() || only == QStringLiteral("cpu"))
        cpu(system, folder.path(), pose);
    if (only.isEmpty() || only == QStringLiteral("memory"))
        memory(system, folder.path(), pose);
    Store::useFolderForTesting({});
    return 0;
}
