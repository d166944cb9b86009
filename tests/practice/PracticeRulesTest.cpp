/*
 * Pins the rules behind practice as tables of inputs and expected results: hand distance, the
 * course's gate, targets, holds and finish text, and the choice of the coach's line. The rules
 * take their state and the time in milliseconds as arguments, so a test needs neither a camera nor
 * a clock. Where a rule builds on earlier frames, the test feeds its result or state back in. The
 * coach tests go from single tips, through the order of general advice, to the line that stays on
 * screen over time. Many rows sit on either side of a limit.
 */
#include "practice/CoachRules.h"
#include "practice/CourseRules.h"
#include "practice/HandDistance.h"

#include "practice/support/Outputs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CoachRules {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CoachLine. A failed comparison then shows the text and both times instead of raw bytes.
void PrintTo(const CoachLine &line, std::ostream *out)
{
    *out << '"' << line.text.toStdString() << "\" at " << line.at << " held until " << line.holdUntil;
}
} // namespace CoachRules

namespace {

TEST(HandDistance, classifiesTheHandScaleWithBothBoundsGood)
{
    const QString far = QStringLiteral("Move a little closer: about an arm's length from the camera.");
    const QString close =
        QStringLiteral("Lean back a little, so your whole hand stays in the picture as you point.");
    // Both limits count as good: 0.06 and 0.3 pass, while 0.0599 and 0.3001 fall outside. The dash
    // needs only one thing to be lacking, the scale or the hand, and comes without advice.
    struct Case { std::optional<double> scale; bool hand; const char *label; QString advice; };
    const Case cases[] = {
        {0.0599, true, "Too far", far},
        {0.06, true, "Good", {}},
        {0.2, true, "Good", {}},
        {0.3, true, "Good", {}},
        {0.3001, true, "Too close", close},
        {std::nullopt, true, "\u2013", {}},  // a hand without a scale
        {0.2, false, "\u2013", {}},          // a scale without hand points
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.value_or(-1) << " hand " << c.hand);
        EXPECT_EQ(HandDistance::of(c.scale, c.hand), (HandDistance{QString::fromUtf8(c.label), c.advice}));
    }
}

TEST(CourseRules, theGateCountsHandsUpAndMissesDownByTwo)
{
    // Twelve hands in a row pass on the twelfth; a miss after eleven leaves
    // nine, so three more are needed.
    struct Case { std::vector<bool> frames; int count; bool passed; };
    const std::vector<bool> eleven(11, true);
    std::vector<bool> missAfterEleven = eleven;
    missAfterEleven.push_back(false);
    std::vector<bool> twoMoreAfterMiss = missAfterEleven;
    twoMoreAfterMiss.insert(twoMoreAfterMiss.end(), {true, true});
    std::vector<bool> threeMoreAfterMiss = twoMoreAfterMiss;
    threeMoreAfterMiss.push_back(true);
    const Case cases[] = {
        {eleven, 11, false},
        {std::vector<bool>(12, true), 12, true},
        {missAfterEleven, 9, false},
        {twoMoreAfterMiss, 11, false},
        {threeMoreAfterMiss, 12, true},
        {{true, false, false}, 0, false}, // never below 0
    };
    // Each case starts again from zero and feeds the count back frame by frame. In the last row
    // one hand gives 1, the first miss would give -1 and is held at 0, and the second miss stays
    // there.
    for (const Case &c : cases) {
        int count = 0;
        for (bool hand : c.frames)
            count = CourseRules::gateCount(count, hand);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(CourseRules::gatePassed(count), c.passed);
    }
}

TEST(CourseRules, theGateLineGivesLightThenDistanceThenTheHand)
{
    // The table has a text for "ok", yet that text must never become the gate line: good light
    // passes on to the distance and the hand. "unknown" passes on too, though it has no entry.
    // Another class without an entry, such as "flat", stops there with an empty line. Distance
    // advice counts only while a hand is seen; without one the request to hold up a hand wins.
    const LightAdviceTable advice{{QStringLiteral("dark"), QStringLiteral("Too dark.")},
                                  {QStringLiteral("ok"), QStringLiteral("Lighting looks good.")}};
    const QString farAdvice = QStringLiteral("Move a little closer.");
    struct Case { const char *light; bool hand; QString dist; QString line; };
    const Case cases[] = {
        {"ok", true, {}, QStringLiteral("Got it. Keep it there\u2026")},
        {"ok", true, farAdvice, farAdvice},
        {"unknown", true, {}, QStringLiteral("Got it. Keep it there\u2026")},
        {"ok", false, farAdvice, QStringLiteral("Hold up an open hand, about an arm's length from the camera.")},
        {"dark", true, farAdvice, QStringLiteral("Too dark.")},
        {"dark", false, {}, QStringLiteral("Too dark.")},
        {"flat", true, {}, QString()}, // a class without advice
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.light);
        EXPECT_EQ(CourseRules::gateLine(QString::fromUtf8(c.light), c.hand, c.dist, advice), c.line);
    }
}

TEST(CourseRules, aTargetHoldsTheLaserWithinItsRadiusInSlideWidths)
{
    // Measured from a target at the origin, so the offsets are exact.
    const Pt t{0, 0};
    struct Case { std::optional<Pt> cursor; bool inside; };
    const Case cases[] = {
        {t, true},
        {Pt{0.0558, 0}, false},   // the double nearest 0.0558 is outside
        {Pt{0.0557, 0}, true},
        {Pt{-0.0557, 0}, true},
        {Pt{0, 0.099}, true},     // 0.099 × 9/16 = 0.0556875
        {Pt{0, -0.0993}, false},  // 0.05585625
        {std::nullopt, false},
    };
    // Vertical offsets shrink by 9/16 because y is a fraction of the slide's height while the
    // radius is in slide widths. So 0.099 down is inside, though 0.0558 across is already outside.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cursor ? c.cursor->x : -1) << "," << (c.cursor ? c.cursor->y : -1));
        EXPECT_EQ(CourseRules::insideTarget(c.cursor, t), c.inside);
    }
    // The bound itself is one step below the double nearest 0.0558.
    EXPECT_EQ(CourseRules::targetRadius, std::nextafter(0.0558, 0.0));
    EXPECT_TRUE(CourseRules::insideTarget(CourseRules::targets[2], CourseRules::targets[2]));
}

TEST(CourseRules, dwellHoldAndHitCount)
{
    // The dwell limit is inclusive: 259 ms on the target is too short and 260 ms is enough.
    EXPECT_FALSE(CourseRules::dwelt(1000, 1259));
    EXPECT_TRUE(CourseRules::dwelt(1000, 1260));
    EXPECT_EQ(CourseRules::hitCount({true, false, true}), 2);

    struct Case { std::optional<double> since; double now; double hold; };
    // Progress is the elapsed time over 1000 ms, kept within 0 to 1. From 5000 to 5250 gives 0.25;
    // 9000 would give 4 and is cut to 1, and 4000 would give -1 and is raised to 0. No start time
    // means no progress.
    const Case cases[] = {
        {std::nullopt, 5000, 0},
        {5000, 5000, 0},
        {5000, 5250, 0.25},
        {5000, 6000, 1},
        {5000, 9000, 1},  // capped
        {5000, 4000, 0},  // a clock that stepped back
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CourseRules::holdProgress(c.since, c.now), c.hold);
}

TEST(CourseRules, theFistHoldStartsWithTheFistAndEndsWithIt)
{
    struct Step { const char *shape; double now; double hold; };
    const Step steps[] = {
        {"open", 0, 0}, {"fist", 100, 0}, {"fist", 600, 0.5}, {"fist", 1100, 1}, {"fist", 3000, 1},
        {"open", 3100, 0}, {"fist", 3200, 0}, {"fist", 3300, 0.1},
    };
    // The start time lives here between calls, so the steps must run in order on the same
    // variable. The fist at 100 starts the hold, and 600 reads (600 - 100) / 1000 = 0.5. The open
    // hand at 3100 ends it, so the fist at 3200 starts from zero and 3300 reads 0.1 instead of a
    // full hold.
    std::optional<double> since;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_DOUBLE_EQ(CourseRules::followFist(since, QString::fromUtf8(s.shape), s.now), s.hold);
    }
}

TEST(CourseRules, theFinishTextRoundsToWholeSeconds)
{
    struct Case { double ms; const char *text; };
    // Rounding comes before the split into minutes and seconds: 59600 ms becomes 60 s and reads
    // 1:00, not 0:60. Minutes run on past the hour, so 3725 s is 62 minutes and 5 seconds. Seconds
    // always take two digits, and a negative time reads as zero.
    const Case cases[] = {
        {83000, "All seven signals in 1:23"},
        {7000, "All seven signals in 0:07"},
        {3725000, "All seven signals in 62:05"},
        {82500, "All seven signals in 1:23"},  // halves away from zero
        {82400, "All seven signals in 1:22"},
        {59600, "All seven signals in 1:00"},
        {0, "All seven signals in 0:00"},
        {-5000, "All seven signals in 0:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CourseRules::finishText(c.ms), QString::fromUtf8(c.text)) << c.ms;
}

// ---------------------------------------------------------------- the coach



TEST(CoachRules, palmSweepsGetTheirReasonsLine)
{
    const char *reasons[] = {"slow", "short", "vertical", "closed hand", "jumpy"};
    for (const char *r : reasons)
        EXPECT_TRUE(CoachRules::palmCoach(QString::fromUtf8(r)).has_value()) << r;
    EXPECT_EQ(CoachRules::palmCoach(QStringLiteral("vertical")),
              QStringLiteral("Keep it level: sweep sideways, not up or down."));
    // A reason outside the list gives no value at all, not an empty line.
    EXPECT_FALSE(CoachRules::palmCoach(QStringLiteral("fine")).has_value());
}

TEST(CoachRules, poseTipsFollowStepShapeAndTime)
{
    const QString toRight = QStringLiteral("Turn that finger to point sideways, toward your right. Pointing up is the laser.");
    const QString fistRight = QStringLiteral("Make a fist, then stick out just your index finger, pointing to your right.");
    const QString fistLeft = QStringLiteral("Make a fist, then stick out just your index finger, pointing to your left.");
    const QString foldMiddle = QStringLiteral("For the laser, just the index finger: fold your middle finger down.");
    const QString addMiddle = QStringLiteral("Add your middle finger next to the index finger: a peace sign.");
    const QString tightFist = QStringLiteral("Close your hand fully, into a tight fist.");
    // Once a step's gesture is done its tip must stop, however long the pose is held; the same
    // goes for the laser below.
    TutorialState backDone = onSlide(5);
    backDone.backDone = true;
    TutorialState laserDone = onSlide(2);
    laserDone.laserDone = true;
    struct Case { const char *shape; TutorialState st; double held; std::optional<QString> tip; };
    // The wait depends on the step, and so does its edge. On steps 1 and 5 a pointing finger must
    // be held for more than 900 ms and other shapes for more than 1500, so exactly 900 or 1500
    // gives nothing. On steps 2 to 4 exactly 1200 ms is enough. Step 1 asks for the right and step
    // 5 for the left.
    const Case cases[] = {
        {"point", onSlide(1), 900, std::nullopt},
        {"point", onSlide(1), 901, toRight},
        {"point", onSlide(5), 901, QStringLiteral("Turn that finger to point sideways, toward your left.")},
        {"point", backDone, 5000, std::nullopt},
        {"open", onSlide(1), 1501, fistRight},
        {"other", onSlide(5), 1501, fistLeft},
        {"open", onSlide(1), 1500, std::nullopt},
        {"peace", onSlide(2), 1199, std::nullopt},
        {"peace", onSlide(2), 1200, foldMiddle},
        {"other", onSlide(2), 1200, QStringLiteral("Fold your other fingers in, so only the index finger is up.")},
        {"peace", laserDone, 5000, std::nullopt},
        {"point", onSlide(3), 1200, addMiddle},
        {"other", onSlide(3), 1200, QStringLiteral("Peace sign: index and middle finger up, the others folded.")},
        {"other", onSlide(4), 1200, tightFist},
        {"fist", onSlide(4), 5000, std::nullopt},
        {"point", onSlide(6), 5000, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " on " << c.st.slide << " for " << c.held);
        EXPECT_EQ(CoachRules::poseTip(QString::fromUtf8(c.shape), c.st, c.held), c.tip);
    }
}

TEST(CoachRules, generalAdviceTakesTheFirstOfPalmLightDistanceFrameRateAndPose)
{
    const LightAdviceTable advice{{QStringLiteral("dark"), QStringLiteral("Too dark.")}};
    const QString slowSweep = QStringLiteral("Faster: one quick, confident sweep.");
    const QString farAdvice = QStringLiteral("Move closer.");
    const QString pointTip = QStringLiteral("Add your middle finger next to the index finger: a peace sign.");
    struct Case
    {
        const char *what;
        const char *shape;
        int64_t slide;
        bool palm;
        const char *light;
        QString dist;
        int fps;
        std::optional<QString> text;
    };
    // Each row fills in later causes as well, to show which one wins. Light other than "ok" ends
    // the search even without a text: "bright" gives nothing although distance and frame rate both
    // have something to say. A palm sweep is left out for shapes that are themselves a pose being
    // practised: pointing, the peace sign, and the fist on step 4 only. The camera is slow from 1
    // to 11 frames per second.
    const Case cases[] = {
        {"a palm sweep comes first", "open", 1, true, "dark", farAdvice, 5, slowSweep},
        {"not while pointing", "point", 3, true, "ok", {}, 30, pointTip},
        {"not while a peace sign", "peace", 1, true, "ok", {}, 30, std::nullopt},
        {"not a fist on step 4", "fist", 4, true, "ok", {}, 30, std::nullopt},
        {"a fist elsewhere is coached", "fist", 2, true, "ok", {}, 30, slowSweep},
        {"dark light with advice", "point", 3, false, "dark", farAdvice, 5, QStringLiteral("Too dark.")},
        {"bright light without advice stops the list", "point", 3, false, "bright", farAdvice, 5, std::nullopt},
        {"distance with a hand", "point", 3, false, "ok", farAdvice, 5, farAdvice},
        {"no distance without a hand", "none", 3, false, "ok", farAdvice, 30, std::nullopt},
        {"a slow camera", "point", 3, false, "ok", {}, 11, CoachRules::frameRateLine(11)},
        {"one frame a second is slow", "point", 3, false, "ok", {}, 1, CoachRules::frameRateLine(1)},
        {"12 is not slow", "point", 3, false, "ok", {}, 12, pointTip},
        {"0 is no reading", "point", 3, false, "ok", {}, 0, pointTip},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineOutput out = output(c.shape);
        if (c.palm)
            out.motion = Motion{1, 0.3, QStringLiteral("palm"), QStringLiteral("slow")};
        const TutorialState st = onSlide(c.slide);
        // The pose has been held for 1500 ms, past the 1200 that step 3 asks for, so a pose tip is
        // ready whenever nothing earlier in the order applies.
        const CoachRules::CoachScene scene{out, st, QString::fromUtf8(c.light), c.fps, c.dist, 1500, advice};
        EXPECT_EQ(CoachRules::generalAdvice(scene), c.text);
    }
    EXPECT_EQ(CoachRules::frameRateLine(7),
              QStringLiteral("The camera is running at 7 frames per second, which makes tracking jumpy. Close other "
                             "apps using the camera."));
}

TEST(CoachRules, theLineFollowsItsPrioritiesHoldAndClearing)
{
    using CoachRules::CoachLine;
    const LightAdviceTable noAdvice;
    const QString tip = QStringLiteral("Close your hand fully, into a tight fist.");
    TutorialState wrongWay = onSlide(1);
    wrongWay.wrongWay = true;
    const QString off = CoachRules::gesturesOffLine();
    const QString wrong = CoachRules::wrongWayLine();
    struct Case
    {
        const char *what;
        CoachLine before;
        EngineOutput out;
        TutorialState st;
        double now;
        CoachLine after;
    };
    // Two starting points: both lines were confirmed at 1000, but only the second is protected,
    // until 4000.
    const CoachLine shown{QStringLiteral("shown"), 1000, 0};
    const CoachLine held{wrong, 1000, 4000};
    // The fields of a line are its text, the time it was last confirmed and the end of its hold.
    // Clearing empties the text and the hold but leaves the confirmation time. Only the wrong-way
    // line sets a hold, 2000 + 3000 = 5000; other texts carry the old value along. A hold is over
    // at its end time itself, so 4000 already lets general advice in. Without new text a line
    // lasts through 2500 ms after its confirmation: 3500 keeps it and 3501 clears it.
    const Case cases[] = {
        {"a right swipe clears line and hold", held, output("open", {"SWIPE_RIGHT"}), onSlide(4), 2000,
         {QString(), 1000, 0}},
        {"so do lock, unlock, toggle and on", held, output("open", {"SPOT_LOCK"}), onSlide(4), 2000, {{}, 1000, 0}},
        {"a left swipe does not clear", shown, output("other", {"SWIPE_LEFT"}), onSlide(4), 2500, {tip, 2500, 0}},
        {"gestures off does not clear", shown, output("other", {"GESTURES_OFF"}), onSlide(4), 2500, {tip, 2500, 0}},
        {"gestures off, even during a hold", held, output("open", {}, false), onSlide(1), 2000, {off, 2000, 4000}},
        {"but not on step 6", shown, output("open", {}, false), onSlide(6), 2000, shown},
        {"the wrong way holds 3 s", shown, output("point"), wrongWay, 2000, {wrong, 2000, 5000}},
        {"a hold keeps the line", held, output("other"), onSlide(4), 3999, held},
        {"general advice after the hold", held, output("other"), onSlide(4), 4000, {tip, 4000, 4000}},
        {"a text again moves its confirmation", {tip, 1000, 0}, output("other"), onSlide(4), 2000, {tip, 2000, 0}},
        {"no text keeps a line for 2.5 s", shown, output("fist"), onSlide(4), 3500, shown},
        {"and clears it after", shown, output("fist"), onSlide(4), 3501, {QString(), 1000, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CoachRules::CoachScene scene{c.out, c.st, QStringLiteral("ok"), 30, QString(), 1500, noAdvice};
        EXPECT_EQ(CoachRules::next(c.before, scene, c.now), c.after);
    }
    // These two lists must match the rows above: an event that clears also ends a running hold.
    for (const char *type : {"SWIPE_RIGHT", "SPOT_LOCK", "SPOT_UNLOCK", "BLANK_TOGGLE", "GESTURES_ON"})
        EXPECT_TRUE(CoachRules::clearsCoach(QString::fromUtf8(type))) << type;
    for (const char *type : {"SWIPE_LEFT", "GESTURES_OFF"})
        EXPECT_FALSE(CoachRules::clearsCoach(QString::fromUtf8(type))) << type;
}

} // namespace
