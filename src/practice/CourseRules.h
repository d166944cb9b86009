#pragma once

#include "tracking/EngineRecords.h"

#include <QString>

#include <array>
#include <optional>

// The course's own rules around the engine's step machine. Times are
// milliseconds of frame time.
namespace CourseRules {

// The course's last slide, "YOU'RE READY".
inline constexpr int finishSlide = 7;

// The hello gate opens once more than this many frames, counted up by a hand
// and down by two without one, have seen a hand.
inline constexpr int gateFrames = 11;
int gateCount(int count, bool hand);
bool gatePassed(int count);

QString gateNoHandLine();
QString gateHandLine();
// The line under the gate: light advice unless the light is "ok" or still
// "unknown" (empty when the class has none), else the distance advice or the
// keep-still line with a hand, the invitation without one.
QString gateLine(const QString &light, bool hand, const QString &distAdvice, const LightAdviceTable &lightAdvice);

// Centres of the three laser targets of step 2, as fractions of the slide
// (origin top-left).
inline constexpr std::array<Pt, 3> targets{Pt{0.8, 0.3}, Pt{0.66, 0.58}, Pt{0.86, 0.78}};
// In slide widths; the bound is one step below the double nearest 0.0558, so
// that distance itself is outside.
inline constexpr double targetRadius = 0.055799999999999995;
// The slide is 16:9: a vertical difference times 9/16 is in slide widths.
inline constexpr double targetVertical = 9 * 0.0625;
inline constexpr double targetDwellMs = 260;
bool insideTarget(const std::optional<Pt> &cursor, Pt target);
bool dwelt(double since, double now);
int hitCount(const std::array<bool, 3> &hit);

// A fist held for 1000 ms gives 1. Clamped to 0…1, so a clock that steps back
// cannot give a negative hold.
inline constexpr double fistHoldMs = 1000;
double holdProgress(const std::optional<double> &since, double now);
// Follows the fist's start through one frame of `shape` and gives the hold.
double followFist(std::optional<double> &since, const QString &shape, double now);

// "All seven signals in m:ss", the elapsed time rounded to whole seconds,
// halves away from zero.
QString finishText(double elapsedMs);

} // namespace CourseRules
