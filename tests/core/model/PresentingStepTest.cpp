/*
 * Checks, as a table of cases, which steps one tracker frame leads to under given model flags.
 * Each case pairs a frame with flags; steps() passes both to presentingSteps(), joins the
 * descriptions of the returned steps with " | " and compares that text with the expected one. The
 * comparison therefore covers the order of the steps as well as their content. The cases start
 * from the same base frame and flags and change only what they are about.
 */
#include "core/PresentingStep.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Without a position the event carries nullopt, which is how the lock case without a place to
// freeze is built.
EngineEvent event(const char *type, std::optional<Pt> at = std::nullopt)
{
    return EngineEvent{QString::fromLatin1(type), std::nullopt, at};
}

// A presented frame at 1000 ms: laser on at the cursor, status "point".
TrackerFrame presented(std::vector<EngineEvent> events = {}, double time = 1000)
{
    // With these values and the flags of presenting(), a frame without events gives just one step,
    // the pointer following the cursor, so whatever else a case expects comes from its own change.
    EngineOutput out;
    out.status = QStringLiteral("point");
    out.shape = QStringLiteral("point");
    out.enabled = true;
    out.laser = true;
    out.cursor = Pt{0.5, 0.25};
    out.events = std::move(events);
    // A frame made by default has no output in present; one case passes such a frame to show that
    // nothing then happens.
    TrackerFrame frame;
    frame.present = out;
    frame.time = time;
    return frame;
}

// Presenting, status already "point", readout refreshed 100 ms ago.
PresentingFlags presenting()
{
    PresentingFlags flags;
    flags.running = true;
    flags.overlayStatus = QStringLiteral("point");
    flags.shape = QStringLiteral("point");
    // At the base time of 1000 the readout is 1000 - 900 = 100 ms old, too fresh to be refreshed.
    // The limit is tested from both sides: 1150 gives exactly 250 ms and no refresh, 1150.5 gives
    // 250.5 ms and a refresh.
    flags.lastLiveAt = 900;
    return flags;
}

// No steps at all give an empty string, which is what the cases for ignored frames expect.
QString steps(const TrackerFrame &frame, const PresentingFlags &flags)
{
    QStringList lines;
    for (const PresentingStep &step : presentingSteps(frame, flags))
        lines << step.describe();
    return lines.join(QStringLiteral(" | "));
}

struct Case
{
    const char *name;
    TrackerFrame frame;
    PresentingFlags flags;
    const char *expected;
};

// Takes the flags by value, so a change made for one case can't leak into another.
PresentingFlags with(PresentingFlags flags, const std::function<void(PresentingFlags &)> &change)
{
    change(flags);
    return flags;
}

TrackerFrame withOutput(TrackerFrame frame, const std::function<void(EngineOutput &)> &change)
{
    // The frame must have an output, as the optional is dereferenced unchecked; the frames from
    // presented() do.
    change(*frame.present);
    return frame;
}

} // namespace

TEST(PresentingSteps, followTheFrameAndTheModelsFlagsInOrder)
{
    // running stays false here, so practice frames reach the sink without a presentation going on.
    const PresentingFlags practising = with({}, [](auto &f) { f.practicing = true; f.hasPracticeSink = true; });
    // Serves both as the place a lock event carries and as the spot frozen earlier, so that the
    // two lock cases differ in where the position comes from.
    const Pt at{0.2, 0.3};
    // Events in one frame build on each other although the flags passed in stay the same. With
    // blank false, the first BLANK_TOGGLE gives "blank on" and the second must already see that
    // and give "blank off". Likewise an unlock after a lock finds the spot frozen just before and
    // shows its label, while an unlock alone with nothing frozen shows none. Any event brings the
    // "live" step at once, even though the readout is only 100 ms old, and that step comes last.
    const std::vector<Case> cases = {
        {"practising feeds the sink only", presented(), practising, "practice"},
        {"practising without a sink does nothing", presented(),
         with({}, [](auto &f) { f.practicing = true; }), ""},
        {"idle frames are ignored", presented({event("SWIPE_RIGHT")}), PresentingFlags{}, ""},
        {"paused frames are ignored, events and all", presented({event("SWIPE_RIGHT")}),
         with(presenting(), [](auto &f) { f.paused = true; }), ""},
        {"a frame without an output does nothing", TrackerFrame{}, presenting(), ""},
        {"the pointer follows the cursor while the laser is on", presented(), presenting(),
         "pointer laser=0.5,0.25 spot=-"},
        {"no laser without the laser flag; the spotlight follows the spot",
         withOutput(presented(), [](auto &o) { o.laser = false; o.spot = Pt{0.7, 0.1}; }), presenting(),
         "pointer laser=- spot=0.7,0.1"},
        {"a changed status is written",
         withOutput(presented(), [](auto &o) { o.status = QStringLiteral("idle"); }), presenting(),
         "pointer laser=0.5,0.25 spot=- | status idle"},
        {"the readout refreshes after more than 250 ms of frame time", presented({}, 1150.5), presenting(),
         "pointer laser=0.5,0.25 spot=- | live point on @1150.5"},
        {"but not at exactly 250 ms", presented({}, 1150), presenting(), "pointer laser=0.5,0.25 spot=-"},
        {"a swipe moves the slide, which counts once it went out; the readout refreshes at once",
         presented({event("SWIPE_LEFT")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | last SWIPE_LEFT | slide prev | live point on @1000"},
        {"a swipe ends a black screen without a label", presented({event("SWIPE_RIGHT")}),
         with(presenting(), [](auto &f) { f.blank = true; }),
         "pointer laser=0.5,0.25 spot=- | last SWIPE_RIGHT | blank off | slide next | live point on @1000"},
        {"two black-screen toggles end as they began, 'Screen back' last",
         presented({event("BLANK_TOGGLE"), event("BLANK_TOGGLE")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | count | last BLANK_TOGGLE | blank on | label Screen blanked 1.4 | count | "
         "last BLANK_TOGGLE | blank off | label Screen back 1.4 | live point on @1000"},
        {"a spotlight lock with a position freezes it there", presented({event("SPOT_LOCK", at)}), presenting(),
         "pointer laser=0.5,0.25 spot=- | count | last SPOT_LOCK | freeze 0.2,0.3 | clear spot | animate | "
         "label Spotlight locked · fist, then open hand to remove 2.6 | live point on @1000"},
        {"a lock without a position keeps the earlier frozen spot", presented({event("SPOT_LOCK")}),
         with(presenting(), [&](auto &f) { f.frozen = at; }),
         "pointer laser=0.5,0.25 spot=- | count | last SPOT_LOCK | clear spot | animate | "
         "label Spotlight locked · fist, then open hand to remove 2.6 | live point on @1000"},
        {"an unlock with a frozen spotlight removes it with a label", presented({event("SPOT_UNLOCK")}),
         with(presenting(), [&](auto &f) { f.frozen = at; }),
         "pointer laser=0.5,0.25 spot=- | count | last SPOT_UNLOCK | label Spotlight off 1.4 | freeze - | animate | "
         "live point on @1000"},
        {"an unlock with nothing frozen shows nothing", presented({event("SPOT_UNLOCK")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | count | last SPOT_UNLOCK | live point on @1000"},
        {"lock then unlock in one frame", presented({event("SPOT_LOCK", at), event("SPOT_UNLOCK")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | count | last SPOT_LOCK | freeze 0.2,0.3 | clear spot | animate | "
         "label Spotlight locked · fist, then open hand to remove 2.6 | count | last SPOT_UNLOCK | "
         "label Spotlight off 1.4 | freeze - | animate | live point on @1000"},
        {"gestures off and on are not counted",
         withOutput(presented({event("GESTURES_OFF"), event("GESTURES_ON")}), [](auto &o) { o.enabled = false; }),
         with(presenting(), [&](auto &f) { f.frozen = at; }),
         "pointer laser=0.5,0.25 spot=- | last GESTURES_OFF | clear pointer | freeze - | "
         "label Gestures off · three fingers again to turn on 3.2 | last GESTURES_ON | label Gestures on 1.4 | "
         "live point off @1000"},
        {"an unknown event is counted and recorded only", presented({event("WAVE")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | count | last WAVE | live point on @1000"},
        {"an unknown GESTURES_ event is recorded, not counted", presented({event("GESTURES_MAYBE")}), presenting(),
         "pointer laser=0.5,0.25 spot=- | last GESTURES_MAYBE | live point on @1000"},
    };
    // The expected texts hold a "·" outside ASCII, so they are read as UTF-8; the case name tells
    // which row failed.
    for (const Case &c : cases)
        EXPECT_EQ(steps(c.frame, c.flags), QString::fromUtf8(c.expected)) << c.name;
}
