/*
 * Works out the course's opening gate, target dwell, fist hold and finish time. Counts and start
 * times live with the caller, which passes them in again each time. followFist alone writes one
 * back, through its reference.
 */
#include "practice/CourseRules.h"

#include <algorithm>
#include <cmath>

namespace CourseRules {

int gateCount(int count, bool hand)
{
    // A frame without a hand costs two: 10 falls to 8, so a brief dropout slows the gate without
    // restarting it.
    return hand ? count + 1 : std::max(0, count - 2);
}

bool gatePassed(int count)
{
    return count > gateFrames;
}

QString gateNoHandLine()
{
    return QStringLiteral("Hold up an open hand, about an arm's length from the camera.");
}

QString gateHandLine()
{
    return QStringLiteral("Got it. Keep it there\u2026");
}

QString gateLine(const QString &light, bool hand, const QString &distAdvice, const LightAdviceTable &lightAdvice)
{
    // Unknown light passes like good light; any other value ends here, even without a text for it.
    if (light != QLatin1String("ok") && light != QLatin1String("unknown")) {
        const auto it = lightAdvice.find(light);
        return it == lightAdvice.end() ? QString() : it->second;
    }
    if (!hand)
        return gateNoHandLine();
    return distAdvice.isEmpty() ? gateHandLine() : distAdvice;
}

bool insideTarget(const std::optional<Pt> &cursor, Pt target)
{
    if (!cursor)
        return false;
    return std::hypot(cursor->x - target.x, (cursor->y - target.y) * targetVertical) <= targetRadius;
}

bool dwelt(double since, double now)
{
    return now - since >= targetDwellMs;
}

int hitCount(const std::array<bool, 3> &hit)
{
    return int(std::count(hit.begin(), hit.end(), true));
}

double holdProgress(const std::optional<double> &since, double now)
{
    if (!since)
        return 0;
    return std::clamp((now - *since) / fistHoldMs, 0.0, 1.0);
}

double followFist(std::optional<double> &since, const QString &shape, double now)
{
    // A single frame of another shape restarts the hold; the first fist frame returns 0.
    if (shape != QLatin1String("fist"))
        since.reset();
    else if (!since)
        since = now;
    return holdProgress(since, now);
}

QString finishText(double elapsedMs)
{
    // Frame time only runs forward; a negative span would still read 0:00.
    const long long s = std::max(0LL, std::llround(elapsedMs / 1000));
    // Rounded to whole seconds before the split, so 59500 ms reads 1:00 and never 0:60.
    return QStringLiteral("All seven signals in %1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace CourseRules
