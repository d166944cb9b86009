/*
 * Works on the caller's CourseState and hands side effects back as Effects, so nothing here
 * signals, stores or resets a tracker itself. A frame meets the gate first, then the laser targets
 * on slide 2, then the engine step. The targets run before the step because their hit count is one
 * of its arguments. The engine's answer then drives the fist hold, the finish and the coach line.
 */
#include "practice/PracticeCourse.h"

#include "practice/CourseRules.h"

namespace PracticeCourse {

namespace {

// Returns whether the gate still holds the frame.
bool helloGate(CourseState &s, bool hand, const QString &distAdvice, const Surroundings &around, Effects &effects)
{
    if (s.greeted)
        return false;
    s.helloFrames = CourseRules::gateCount(s.helloFrames, hand);
    s.helloSub = CourseRules::gateLine(around.light, hand, distAdvice, around.lightAdvice);
    s.helloFound = hand;
    if (CourseRules::gatePassed(s.helloFrames)) {
        s.greeted = true;
        effects.resetTracker = true;
    }
    // The frame that opens the gate is held too: the tracker reset it asks for has yet to happen,
    // so the engine is first stepped on a later frame.
    return true;
}

void laserTargets(CourseState &s, const std::optional<Pt> &cursor, double now)
{
    for (size_t i = 0; i < CourseRules::targets.size(); ++i) {
        if (s.targetsHit[i])
            continue;
        const bool inside = CourseRules::insideTarget(cursor, CourseRules::targets[i]);
        s.targetsWarm[i] = inside;
        if (!inside) {
            s.targetSince[i].reset();
            continue;
        }
        // The dwell must be unbroken: the first frame inside sets the clock, and a frame outside
        // clears it.
        if (!s.targetSince[i])
            s.targetSince[i] = now;
        if (CourseRules::dwelt(*s.targetSince[i], now)) {
            s.targetsHit[i] = true;
            // The loop skips a hit target from now on, so a warm light left on here would stay on.
            s.targetsWarm[i] = false;
        }
    }
}

void takeState(CourseState &s, const TutorialState &st)
{
    if (st.laserDone)
        s.doneFlags.insert(1);
    if (st.spotDone)
        s.doneFlags.insert(2);
    if (st.blankDone)
        s.doneFlags.insert(3);
    s.tut = st;
    s.hints[st.slide] = st.hint;
}

} // namespace

void restart(CourseState &s, const TutorialState &start)
{
    s.tut = start;
    s.hints = {{start.slide, start.hint}};
    s.greeted = false;
    s.helloFound = false;
    s.helloFrames = 0;
    s.targetsHit = {};
    s.targetsWarm = {};
    s.targetSince = {};
    s.doneFlags.clear();
    s.coach.text.clear();
    s.courseTime.reset();
    s.finished = false;
    s.courseStart = 0;
    s.fistSince.reset();
}

void skip(CourseState &s)
{
    // The copy keeps done as it was; on an unfinished course that false is how frame() tells
    // skipped from finished.
    TutorialState finish = s.tut;
    finish.slide = CourseRules::finishSlide;
    finish.blank = false;
    finish.celebrate = false;
    finish.wrongWay = false;
    finish.hint.clear();
    s.tut = finish;
    s.greeted = true;
    s.helloFound = false;
    s.targetsWarm = {};
    s.targetSince = {};
    s.coach = {};
    s.fistSince.reset();
    s.finished = true;
}

int shownStep(const CourseState &s)
{
    return s.greeted ? int(s.tut.slide) : 0;
}

Effects frame(CourseState &s, const EngineOutput &out, const std::optional<std::vector<Pt>> &lm, double now,
              const QString &distAdvice, const Surroundings &around)
{
    Effects effects;
    // Skipped: the engine's course never got to its end.
    if (s.finished && !s.tut.done)
        return effects;
    if (helloGate(s, lm.has_value(), distAdvice, around, effects))
        return effects;

    // Zero means not started, so time at the gate is left out: the first frame past it at 900 and
    // done at 60900 gives finishText 60000.
    if (s.courseStart == 0)
        s.courseStart = now;
    const std::optional<Pt> cursor = out.laser ? out.cursor : std::nullopt;
    if (s.tut.slide == 2)
        laserTargets(s, cursor, now);

    if (!around.step)
        return effects;
    const std::optional<TutorialState> answer = around.step(
        Args{out.events, out.laser, out.spot.has_value(), CourseRules::hitCount(s.targetsHit), now});
    if (!answer)
        return effects;
    const TutorialState &st = *answer;
    takeState(s, st);

    effects.hold = CourseRules::followFist(s.fistSince, out.shape, now);

    if (st.done && !s.courseTime) {
        s.courseTime = CourseRules::finishText(now - s.courseStart);
        effects.practiceDone = true;
    }

    // Done before the scene is built, so a new shape enters it with an age of 0.
    if (out.shape != s.poseWas) {
        s.poseWas = out.shape;
        s.poseSince = now;
    }

    const CoachRules::CoachScene scene{out, st, around.light, around.fps, distAdvice, now - s.poseSince,
                                       around.lightAdvice};
    s.coach = CoachRules::next(s.coach, scene, now);

    if (st.celebrate)
        ++s.confetti;
    if (st.done)
        s.finished = true;
    return effects;
}

} // namespace PracticeCourse
