#pragma once

#include "practice/CourseState.h"
#include "tracking/EngineRecords.h"

#include <functional>
#include <optional>
#include <vector>

// The course logic around the engine's step machine, run for every frame of
// the course tab: the hello gate, the laser targets, the engine step, the fist
// hold, the finish and the coach line.
namespace PracticeCourse {

// What a course frame reads from outside the course.
struct Surroundings
{
    // The shared engine's tutorial step; empty when there is no shared engine.
    std::function<std::optional<TutorialState>(const Args &)> step;
    LightAdviceTable lightAdvice;
    // The application model's light class and frame rate; "unknown" and 30
    // once it is gone.
    QString light = QStringLiteral("unknown");
    int fps = 30;
};

// What a course frame asks of others.
struct Effects
{
    bool resetTracker = false; // reset the practice state of the tracker's engine
    bool practiceDone = false; // store that the course has been done
    // The fist-hold progress (0…1) measured on a frame the engine answered;
    // absent on other frames, which leave the shown hold as it is.
    std::optional<double> hold;
    bool operator==(const Effects &) const = default;
};

// Back to the gate from `start` (the engine's reset answer, or the start state
// when it had none). The confetti counter, the coach bookkeeping, the pose
// timer and the gate's line stay.
void restart(CourseState &s, const TutorialState &start);

// Ends the course where it stands: the gate comes down and the finish slide
// shows, with nothing lit, no coach line and no finish text. Frames no longer
// step the engine, whose course is still where it was skipped.
void skip(CourseState &s);

// The step the stage shows, which the course strip and the rail mark: none
// (0) while the hello gate covers the deck, else the course's slide.
int shownStep(const CourseState &s);

Effects frame(CourseState &s, const EngineOutput &out, const std::optional<std::vector<Pt>> &lm, double now,
              const QString &distAdvice, const Surroundings &around);

} // namespace PracticeCourse
