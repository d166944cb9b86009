/*
 * Derives a looping ten-second demo from the clock alone: phaseAt gives a phase from 0 to below 1,
 * and the other functions map it to a slide, glyph, beat or pointer. With no state kept, callers
 * using the same phase agree.
 */
#include "pages/ShowcaseScene.h"

#include <cmath>

namespace {

bool within(double phase, double from, double to)
{
    return from < phase && phase < to;
}

// 1 January 2001 in seconds since 1970.
constexpr double referenceDate = 978307200.0;

} // namespace

double ShowcaseScene::phaseAt(double msecsSinceEpoch)
{
    const double seconds = msecsSinceEpoch / 1000.0 - referenceDate;
    double inLoop = std::fmod(seconds, 10.0);
    // fmod keeps the sign of its input, so times before the reference date come out negative: -3
    // becomes 7, phase 0.7.
    if (inLoop < 0)
        inLoop += 10.0;
    const double phase = inLoop / 10.0;
    // Adding 10 to a tiny negative can round to exactly 10, and a non-finite time gives NaN; both
    // start the loop at 0.
    return std::isfinite(phase) && phase < 1.0 ? phase : 0.0;
}

int ShowcaseScene::slide(double phase)
{
    if (phase < 0.24)
        return 0;
    return phase < 0.66 ? 1 : 2;
}

QString ShowcaseScene::glyph(double phase)
{
    if (within(phase, 0.08, 0.25) || within(phase, 0.55, 0.67))
        return QStringLiteral("point-right");
    if (within(phase, 0.28, 0.53))
        return QStringLiteral("point-up");
    if (within(phase, 0.7, 0.95))
        return QStringLiteral("peace");
    return {};
}

bool ShowcaseScene::beatOn(int n, double phase)
{
    switch (n) {
    case 1:
        return within(phase, 0.08, 0.29) || within(phase, 0.52, 0.71);
    case 2:
        return within(phase, 0.28, 0.53);
    case 3:
        return within(phase, 0.71, 0.95);
    default:
        return false;
    }
}

std::optional<QPointF> ShowcaseScene::laser(double phase)
{
    if (!within(phase, 0.31, 0.52))
        return std::nullopt;
    // Runs from 0 to 1 across the window: phase 0.415 gives 0.5 and the point (0.515, 0.44).
    const double p = (phase - 0.31) / 0.21;
    return QPointF(0.22 + 0.59 * p, 0.60 - 0.32 * p);
}

std::optional<QPointF> ShowcaseScene::spot(double phase)
{
    if (!within(phase, 0.74, 0.94))
        return std::nullopt;
    return QPointF(0.27, 0.41 + 0.28 * (phase - 0.74) / 0.2);
}
