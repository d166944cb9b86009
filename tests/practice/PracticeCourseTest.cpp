#include "practice/PracticeCourse.h"

#include "practice/support/Outputs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using PracticeCourse::Effects;

const std::vector<Pt> aHand(21, Pt{0.5, 0.5});


EngineOutput laserAt(Pt p)
{
    EngineOutput out = output("point");
    out.laser = true;
    out.cursor = p;
    return out;
}


// A course against a scripted step machine: each step answers the next queued
// state (or repeats the last one) and records what it was given.
struct ScriptedCourse
{
    CourseState s;
    PracticeCourse::Surroundings around;
    std::deque<std::optional<TutorialState>> answers;
    std::optional<TutorialState> last = TutorialState::start();
    std::vector<Args> asked;

    ScriptedCourse()
    {
        around.step = [this](const Args &a) {
            asked.push_back(a);
            if (!answers.empty()) {
                last = answers.front();
                answers.pop_front();
            }
            return last;
        };
    }

    Effects frame(const EngineOutput &out, double now, bool hand = true)
    {
        return PracticeCourse::frame(s, out, hand ? std::optional(aHand) : std::nullopt, now, QString(), around);
    }

    // Passes the gate with twelve hand frames ending at `now`.
    void greet(double now = 1000)
    {
        for (int i = 11; i >= 0; --i)
            frame(output(), now - i * 33);
    }
};

TEST(PracticeCourse, theGateHoldsTheCourseUntilTwelveHandFrames)
{
    ScriptedCourse c;
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(c.frame(output(), 100 + i), Effects{});
        EXPECT_TRUE(c.s.helloFound);
        EXPECT_EQ(c.s.helloSub, QStringLiteral("Got it. Keep it there\u2026"));
    }
    EXPECT_FALSE(c.s.greeted);

    // The passing frame opens the gate and resets the tracker's practice
    // state, but neither starts the clock nor steps the engine.
    EXPECT_EQ(c.frame(output(), 200), (Effects{true, false}));
    EXPECT_TRUE(c.s.greeted);
    EXPECT_EQ(c.s.courseStart, 0);
    EXPECT_TRUE(c.asked.empty());

    c.frame(output(), 233);
    EXPECT_EQ(c.s.courseStart, 233);
    ASSERT_EQ(c.asked.size(), 1u);
    EXPECT_EQ(c.asked[0].now, 233);

    // A frame without a hand at the gate of a new run.
    PracticeCourse::restart(c.s, TutorialState::start());
    c.frame(output("none"), 300, false);
    EXPECT_FALSE(c.s.helloFound);
    EXPECT_EQ(c.s.helloSub, QStringLiteral("Hold up an open hand, about an arm's length from the camera."));
}

// What the stage shows, which the strip and the rail mark: no step while the
// hello gate covers the deck, whatever slide the engine stands on beneath it.
TEST(PracticeCourse, theStageShowsNoStepWhileTheGateCoversIt)
{
    struct Case
    {
        const char *course;
        std::function<void(ScriptedCourse &)> run;
        int shown;
    };
    const Case cases[] = {
        {"fresh", [](ScriptedCourse &) {}, 0},
        {"a hand for eleven frames", [](ScriptedCourse &c) { for (int i = 0; i < 11; ++i) c.frame(output(), 100 + i); }, 0},
        {"greeted", [](ScriptedCourse &c) { c.greet(); }, 1},
        {"on step 4",
         [](ScriptedCourse &c) {
             c.greet();
             c.answers.push_back(onSlide(4, "fist hint"));
             c.frame(output(), 2000);
         },
         4},
        {"skipped at the gate", [](ScriptedCourse &c) { PracticeCourse::skip(c.s); }, CourseRules::finishSlide},
        {"restarted from step 3",
         [](ScriptedCourse &c) {
             c.greet();
             c.answers.push_back(onSlide(3, "spot"));
             c.frame(output(), 2000);
             PracticeCourse::restart(c.s, onSlide(1, "first"));
         },
         0},
    };
    for (const Case &k : cases) {
        ScriptedCourse c;
        k.run(c);
        EXPECT_EQ(PracticeCourse::shownStep(c.s), k.shown) << k.course;
    }
}

TEST(PracticeCourse, aTargetIsHitAfterDwellingAndTheCountGoesToTheEngineEveryFrame)
{
    ScriptedCourse c;
    c.greet();
    c.answers.push_back(onSlide(2));
    c.frame(output(), 1100); // the engine moves to step 2; targets count from the next frame

    const Pt t0 = CourseRules::targets[0];
    c.frame(laserAt(t0), 2000);
    EXPECT_EQ(c.s.targetsWarm, (std::array<bool, 3>{true, false, false}));
    c.frame(laserAt(t0), 2259);
    c.frame(laserAt(Pt{0.1, 0.1}), 2260); // left after 259 ms: the dwell starts over
    EXPECT_EQ(c.s.targetsWarm, (std::array<bool, 3>{}));
    c.frame(laserAt(t0), 3000);
    c.frame(laserAt(t0), 3259);
    EXPECT_EQ(c.s.targetsHit, (std::array<bool, 3>{}));
    c.frame(laserAt(t0), 3260);
    EXPECT_EQ(c.s.targetsHit, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(c.s.targetsWarm, (std::array<bool, 3>{})) << "a hit target is no longer warm";
    EXPECT_EQ(c.asked.back().laserHits, 1);

    // A laser without its flag is no cursor.
    EngineOutput noFlag = laserAt(CourseRules::targets[1]);
    noFlag.laser = false;
    c.frame(noFlag, 3300);
    EXPECT_FALSE(c.s.targetsWarm[1]);

    // Off step 2 the targets rest, but the count still goes to the engine.
    c.answers.push_back(onSlide(3));
    c.frame(output(), 3400);
    c.frame(laserAt(CourseRules::targets[1]), 3500);
    EXPECT_FALSE(c.s.targetsWarm[1]);
    EXPECT_EQ(c.asked.back().laserHits, 1);
    EXPECT_TRUE(c.asked.back().laser);
}

TEST(PracticeCourse, theEngineStateFlagsHintsHoldFinishAndConfetti)
{
    ScriptedCourse c;
    c.greet(1000);
    TutorialState laser = onSlide(2, "laser hint");
    laser.laserDone = true;
    laser.celebrate = true;
    c.answers.push_back(laser);
    c.answers.push_back(laser);
    c.answers.push_back(laser);
    c.frame(output(), 1100); // courseStart
    c.frame(output(), 1200);
    c.frame(output(), 1300);
    EXPECT_EQ(c.s.confetti, 3) << "celebrate on three frames raises it three times";
    EXPECT_EQ(c.s.doneFlags, (std::set<int>{1}));
    EXPECT_EQ(c.s.hints.at(2), QStringLiteral("laser hint"));

    TutorialState fist = onSlide(4, "fist hint");
    fist.laserDone = false; // flags are only ever added
    fist.spotDone = true;
    c.answers.push_back(fist);
    c.frame(output("fist"), 2000);
    EXPECT_EQ(c.frame(output("fist"), 2500).hold, 0.5);
    EXPECT_EQ(c.s.doneFlags, (std::set<int>{1, 2}));
    EXPECT_EQ(c.s.tut, fist);
    EXPECT_EQ(c.frame(output("open"), 2600).hold, 0);

    TutorialState done = onSlide(7, "ready");
    done.done = true;
    c.answers.push_back(done);
    EXPECT_EQ(c.frame(output(), 1100 + 82500), (Effects{false, true, 0.0}));
    EXPECT_EQ(c.s.courseTime, QStringLiteral("All seven signals in 1:23"));
    EXPECT_TRUE(c.s.finished);
    // Later frames keep stepping but store and write nothing again.
    EXPECT_EQ(c.frame(output(), 1100 + 90000), (Effects{false, false, 0.0}));
    EXPECT_EQ(c.s.courseTime, QStringLiteral("All seven signals in 1:23"));
    EXPECT_EQ(c.s.hints.size(), 3u); // steps 2, 4 and 7
}

TEST(PracticeCourse, withoutAnEngineOrAnAnswerTheCourseStandsStill)
{
    ScriptedCourse noEngine;
    noEngine.around.step = nullptr;
    noEngine.greet();
    EXPECT_EQ(noEngine.frame(output("fist"), 2000), Effects{}) << "no hold is measured";
    noEngine.frame(output("other"), 9000);
    EXPECT_TRUE(noEngine.s.greeted);
    EXPECT_EQ(noEngine.s.tut, TutorialState::start());
    EXPECT_EQ(noEngine.s.coach.text, QString());

    ScriptedCourse noAnswer;
    noAnswer.greet();
    noAnswer.answers.push_back(std::nullopt);
    noAnswer.frame(output("fist"), 2000);
    EXPECT_FALSE(noAnswer.s.fistSince.has_value());
    EXPECT_EQ(noAnswer.s.poseWas, QString());
}

// Skipped from anywhere, the course shows one state: its finish slide, the
// gate down, nothing lit or blacked out, no coach line; later frames leave it
// so, since the engine's own course was never finished.
TEST(PracticeCourse, aSkippedCourseStandsOnItsFinish)
{
    ScriptedCourse atGate;
    atGate.frame(output(), 100);
    ScriptedCourse midway;
    midway.greet();
    TutorialState blackedOut = onSlide(4, "fist hint");
    blackedOut.blank = true;
    blackedOut.spotDone = true;
    midway.answers.push_back(blackedOut);
    midway.frame(laserAt(CourseRules::targets[0]), 2000);
    midway.s.coach.text = QStringLiteral("Hold the fist a little longer.");
    midway.s.targetsWarm = {true, false, false};

    for (ScriptedCourse *c : {&atGate, &midway}) {
        const int confetti = c->s.confetti;
        const std::set<int> done = c->s.doneFlags;
        PracticeCourse::skip(c->s);
        const CourseState skipped = c->s;
        EXPECT_TRUE(skipped.finished);
        EXPECT_TRUE(skipped.greeted);
        EXPECT_FALSE(skipped.helloFound);
        EXPECT_EQ(skipped.tut.slide, CourseRules::finishSlide);
        EXPECT_FALSE(skipped.tut.blank);
        EXPECT_EQ(skipped.tut.hint, QString());
        EXPECT_EQ(skipped.coach.text, QString());
        EXPECT_EQ(skipped.targetsWarm, (std::array<bool, 3>{}));
        EXPECT_FALSE(skipped.courseTime.has_value());
        EXPECT_EQ(skipped.doneFlags, done) << "what was learnt stays marked";
        EXPECT_EQ(skipped.confetti, confetti);

        const size_t asked = c->asked.size();
        c->answers.push_back(onSlide(5, "back hint"));
        EXPECT_EQ(c->frame(output("fist", {"SWIPE_LEFT"}), 90000), Effects{});
        EXPECT_EQ(c->s, skipped);
        EXPECT_EQ(c->asked.size(), asked) << "the engine is not stepped";
    }
}

TEST(PracticeCourse, restartReturnsToTheGateAndKeepsTheCounters)
{
    ScriptedCourse c;
    c.greet();
    TutorialState st = onSlide(3, "spot");
    st.celebrate = true;
    st.laserDone = true;
    st.done = true;
    c.answers.push_back(st);
    c.frame(output("fist"), 2000);
    ASSERT_TRUE(c.s.finished);

    TutorialState start = onSlide(1, "first");
    PracticeCourse::restart(c.s, start);
    EXPECT_EQ(c.s.tut, start);
    EXPECT_EQ(c.s.hints, (std::map<int64_t, QString>{{1, QStringLiteral("first")}}));
    EXPECT_FALSE(c.s.greeted);
    EXPECT_EQ(c.s.helloFrames, 0);
    EXPECT_TRUE(c.s.doneFlags.empty());
    EXPECT_FALSE(c.s.courseTime.has_value());
    EXPECT_FALSE(c.s.finished);
    EXPECT_EQ(c.s.courseStart, 0);
    EXPECT_FALSE(c.s.fistSince.has_value());
    EXPECT_EQ(c.s.confetti, 1);
    EXPECT_EQ(c.s.poseWas, QStringLiteral("fist"));
}

} // namespace
