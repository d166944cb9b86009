// How long one slide move takes against a real slideshow (LibreOffice
// Impress): from the call to perform to the new slide on the screen, with the
// show in front and with our own window in front (the controller then brings
// the show forward first). Prints the median, the fastest and the slowest of
// 20 moves for each. Needs an X display with a window manager, as the desktop
// tests do.
#include "core/slides/SlideController.h"
#include "shell/SystemParts.h"
#include "support/Slideshow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int moves = 20;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds, at most `boundMs`.
bool spinUntil(const std::function<bool()> &condition, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

struct Figures
{
    std::vector<double> ms;
    int notOk = 0;
    int unmoved = 0;
};

void print(const char *route, Figures f)
{
    std::sort(f.ms.begin(), f.ms.end());
    if (f.ms.empty()) {
        std::printf("%-28s no move reached the screen (%d not ok, %d unmoved)\n", route, f.notOk, f.unmoved);
        return;
    }
    const double median = f.ms.size() % 2 ? f.ms[f.ms.size() / 2]
                                          : (f.ms[f.ms.size() / 2 - 1] + f.ms[f.ms.size() / 2]) / 2;
    std::printf("%-28s median %7.1f ms  min %7.1f  max %7.1f  (%zu moves; %d not ok, %d unmoved)\n", route, median,
                f.ms.front(), f.ms.back(), f.ms.size(), f.notOk, f.unmoved);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (const std::optional<QString> why = Slideshow::unavailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    Slideshow show;
    if (!show.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(show.error()));
        return 1;
    }
    SlideController controller(SystemParts().slideServices());
    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    QWidget own;
    own.setWindowTitle(QStringLiteral("Korvani"));
    own.resize(300, 200);

    for (const bool throughOwnWindow : {false, true}) {
        Figures figures;
        int slide = show.slideOnScreen();
        for (int i = 0; i < moves; ++i) {
            if (throughOwnWindow) {
                own.show();
                own.raise();
                own.activateWindow();
                spinUntil([&] { return workspace->frontApp() && isThisApp(*workspace->frontApp()); }, 5000);
            } else {
                show.activate(show.showWindow());
                show.waitUntilActive(show.showWindow());
            }
            // The show ignores keys for a moment after each change.
            pause(150);
            const NavCommand cmd = slide < Slideshow::slideCount - 1 && i % 2 == 0 ? NavCommand::next : NavCommand::prev;
            const int expected = cmd == NavCommand::next ? slide + 1 : slide - 1;
            std::optional<NavResult> result;
            QElapsedTimer clock;
            clock.start();
            controller.perform(cmd, KorvaniSettings(), [&](NavResult r) { result = r; });
            const bool moved = spinUntil([&] { return show.slideOnScreen() == expected; }, 3000);
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            spinUntil([&] { return result.has_value(); }, 3000);
            if (!result || !result->ok)
                ++figures.notOk;
            if (moved) {
                figures.ms.push_back(ms);
                slide = expected;
            } else {
                ++figures.unmoved;
                slide = std::max(0, show.slideOnScreen());
            }
        }
        print(throughOwnWindow ? "through our own window" : "show in front", figures);
    }
    return 0;
}
