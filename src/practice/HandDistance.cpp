/*
 * Turns a hand scale into a label and, where useful, advice by comparing it with two fixed bounds.
 */
#include "practice/HandDistance.h"

namespace {

constexpr double farBelow = 0.06;
constexpr double closeAbove = 0.3;

} // namespace

QString HandDistance::unknownLabel()
{
    return QStringLiteral("\u2013");
}

HandDistance HandDistance::of(std::optional<double> scale, bool hand)
{
    // Tested first because the comparisons below dereference the scale; a scale that comes without
    // a hand is ignored.
    if (!hand || !scale)
        return {unknownLabel(), {}};
    if (*scale < farBelow)
        return {QStringLiteral("Too far"), QStringLiteral("Move a little closer: about an arm's length from the camera.")};
    if (*scale > closeAbove)
        return {QStringLiteral("Too close"),
                QStringLiteral("Lean back a little, so your whole hand stays in the picture as you point.")};
    return {QStringLiteral("Good"), {}};
}
