#pragma once

#include "tracking/EngineRecords.h"

#include <QString>

#include <optional>

// The coach line under the course deck: which line a course frame brings, how
// long a wrong-way line holds and when an unconfirmed line is cleared. Times
// are milliseconds of frame time.
namespace CoachRules {

inline constexpr double wrongWayHoldMs = 3000;
inline constexpr double clearAfterMs = 2500;

// The line as shown, with when it was last set or confirmed and until when
// general advice may not replace it.
struct CoachLine
{
    QString text;
    double at = 0;
    double holdUntil = 0;
    bool operator==(const CoachLine &) const = default;
};

// What one course frame gives the coach.
struct CoachScene
{
    const EngineOutput &out;
    const TutorialState &st; // the engine's answer for this frame
    QString light;          // "unknown" without an application model
    int fps = 30;           // 30 without an application model
    QString distAdvice;     // empty when the distance is good or unknown
    double heldMs = 0;      // how long the hand has kept its current shape
    const LightAdviceTable &lightAdvice;
};

QString gesturesOffLine();
QString wrongWayLine();
QString frameRateLine(int fps);

// Events that end the current line and its hold.
bool clearsCoach(const QString &eventType);
// Advice for a palm sweep, by the engine's reason.
std::optional<QString> palmCoach(const QString &reason);
// A tip for a hand that keeps the wrong pose on a step.
std::optional<QString> poseTip(const QString &shape, const TutorialState &st, double heldMs);
// The general advice, first of: palm sweep, light, distance, frame rate, pose tip.
std::optional<QString> generalAdvice(const CoachScene &scene);

// The line after a course frame at `now`.
CoachLine next(const CoachLine &line, const CoachScene &scene, double now);

} // namespace CoachRules
