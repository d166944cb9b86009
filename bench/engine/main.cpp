// Times one GestureEngine::update call of the real engine.js inside the
// host's script engine, fed a hand that moves and changes its shape the way
// a presenter's does, with jitter and the odd lost frame. Prints the median.

#include "tracking/GestureEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// 21 points of a hand in a plane: wrist at (x, y), fingers turned by `roll`
// (radians, 0 up), `raised` saying which of index, middle, ring and little are
// extended; palm length `size` in window heights.
std::vector<Pt> handAt(double x, double y, double roll, double size, const bool raised[4], std::mt19937 &random)
{
    std::normal_distribution<double> jitter(0.0, 0.03 * size);
    const double c = std::cos(roll), s = std::sin(roll);
    std::vector<Pt> points;
    auto put = [&](double u, double v) {
        // Hand units (u across, v up the hand) into window fractions; the
        // window is 4:3, so x shrinks by 3/4.
        const double ix = u * c + v * s, iy = u * s - v * c;
        points.push_back({x + (ix * size + jitter(random)) * 0.75, y + iy * size + jitter(random)});
    };
    put(0, 0);
    for (int j = 1; j <= 4; ++j)
        put(0.25 + 0.15 * j, 0.2 + 0.15 * j);
    const double knuckleU[] = {0.36, 0.12, -0.12, -0.33};
    for (int f = 0; f < 4; ++f) {
        put(knuckleU[f], 0.95);
        for (int j = 1; j <= 3; ++j)
            put(knuckleU[f], raised[f] ? 0.95 + 0.3 * j : 0.95 - 0.12 * j);
    }
    return points;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto engine = GestureEngine::create();
    if (!engine) {
        std::fprintf(stderr, "engine.js could not be loaded\n");
        return 1;
    }
    engine->configure(EngineInstance::present, 3, true);
    engine->configure(EngineInstance::practice, 3, true);

    const bool shapes[][4] = {{true, true, true, true}, {true, false, false, false}, {true, true, false, false},
                              {false, false, false, false}, {true, true, true, false}};
    const double rolls[] = {0, 0, 0, 0, 0, -1.5, 1.5};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);

    const int frames = 20000;
    std::vector<double> micros;
    micros.reserve(frames);
    double t = 1000, x = 0.5, y = 0.7;
    int shape = 0, roll = 0;
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        if (i % 45 == 0) {
            shape = int(unit(random) * 5);
            roll = int(unit(random) * 7);
        }
        x = std::clamp(x + 0.01 * (unit(random) - 0.5), 0.3, 0.7);
        y = std::clamp(y + 0.01 * (unit(random) - 0.5), 0.5, 0.8);
        t += 33.3;
        std::optional<std::vector<Pt>> points;
        if (unit(random) > 0.03)
            points = handAt(x, y, rolls[roll] + 0.1 * (unit(random) - 0.5), 0.15, shapes[shape], random);

        timer.start();
        const auto out = engine->update(EngineInstance::present, points, 0.9, t);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (!out) {
            std::fprintf(stderr, "no output at frame %d\n", i);
            return 1;
        }
    }
    // The first calls warm the script engine up; leave them out.
    micros.erase(micros.begin(), micros.begin() + 1000);
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
    std::printf("engine update (QJSEngine, %zu calls): median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us\n",
                micros.size(), at(0.5), at(0.9), at(0.99), micros.back());
    return 0;
}
