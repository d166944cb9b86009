/*
 * Chooses the coach line after each course frame from the engine's output, the tutorial state and
 * the scene's light, distance and frame rate. next starts from the previous line and takes the
 * first case that applies: a clearing event, gestures off, a wrong-way point, a running hold, then
 * generalAdvice, which calls palmCoach and poseTip. Nothing is stored here, so the caller must
 * pass the returned line back in on the next frame for holds and clearing to work.
 */
#include "practice/CoachRules.h"

#include <algorithm>

namespace CoachRules {

namespace {

constexpr double pointTipMs = 900;
constexpr double openTipMs = 1500;
constexpr double stepTipMs = 1200;
constexpr int slowestFps = 1;
constexpr int slowFps = 11;

bool is(const QString &text, const char *value)
{
    return text == QLatin1String(value);
}

// A pose a step asks for: sweeping coaching would only confuse it.
bool holdsStepPose(const QString &shape, const TutorialState &st)
{
    // Point and peace count on every slide, a fist only on slide 4, so elsewhere a fist can still
    // bring palm advice.
    return is(shape, "point") || is(shape, "peace") || (is(shape, "fist") && st.slide == 4);
}

} // namespace

QString gesturesOffLine()
{
    return QStringLiteral("Gestures are off: you showed three fingers. Raise three fingers again, then lower them, "
                          "to turn them back on.");
}

QString wrongWayLine()
{
    return QStringLiteral("That pointed to your left, which goes back. Point the other way: to your right.");
}

QString frameRateLine(int fps)
{
    return QStringLiteral("The camera is running at %1 frames per second, which makes tracking jumpy. Close other "
                          "apps using the camera.")
        .arg(fps);
}

bool clearsCoach(const QString &eventType)
{
    return is(eventType, "SWIPE_RIGHT") || is(eventType, "SPOT_LOCK") || is(eventType, "SPOT_UNLOCK")
        || is(eventType, "BLANK_TOGGLE") || is(eventType, "GESTURES_ON");
}

std::optional<QString> palmCoach(const QString &reason)
{
    if (is(reason, "slow"))
        return QStringLiteral("Faster: one quick, confident sweep.");
    if (is(reason, "short"))
        return QStringLiteral("A little further: sweep across about a third of the camera view.");
    if (is(reason, "vertical"))
        return QStringLiteral("Keep it level: sweep sideways, not up or down.");
    if (is(reason, "closed hand"))
        return QStringLiteral("To swipe, open your hand (relaxed is fine), not a fist or a point.");
    if (is(reason, "jumpy"))
        return QStringLiteral("Keep your whole hand in view while you sweep.");
    // An unlisted reason gives no line, and generalAdvice then goes on to the light.
    return std::nullopt;
}

std::optional<QString> poseTip(const QString &shape, const TutorialState &st, double heldMs)
{
    // Slides 1 and 5 have their own time limits, checked before the common one: a point held for
    // 1000 ms already gets a tip there, while slides 2 to 4 give none before 1200 ms.
    const bool right = st.slide == 1;
    if (right || (st.slide == 5 && !st.backDone)) {
        if (is(shape, "point") && heldMs > pointTipMs)
            return right ? QStringLiteral("Turn that finger to point sideways, toward your right. Pointing up is the laser.")
                         : QStringLiteral("Turn that finger to point sideways, toward your left.");
        if ((is(shape, "open") || is(shape, "other")) && heldMs > openTipMs)
            return QStringLiteral("Make a fist, then stick out just your index finger, pointing ")
                + (right ? QStringLiteral("to your right.") : QStringLiteral("to your left."));
    }
    if (heldMs < stepTipMs)
        return std::nullopt;
    if (st.slide == 2 && !st.laserDone) {
        if (is(shape, "peace"))
            return QStringLiteral("For the laser, just the index finger: fold your middle finger down.");
        if (is(shape, "other"))
            return QStringLiteral("Fold your other fingers in, so only the index finger is up.");
    }
    if (st.slide == 3 && !st.spotDone) {
        if (is(shape, "point"))
            return QStringLiteral("Add your middle finger next to the index finger: a peace sign.");
        if (is(shape, "other"))
            return QStringLiteral("Peace sign: index and middle finger up, the others folded.");
    }
    if (st.slide == 4 && !st.blankDone && is(shape, "other"))
        return QStringLiteral("Close your hand fully, into a tight fist.");
    return std::nullopt;
}

std::optional<QString> generalAdvice(const CoachScene &scene)
{
    const EngineOutput &out = scene.out;
    if (out.motion && is(out.motion->kind, "palm") && !holdsStepPose(out.shape, scene.st)) {
        if (auto line = palmCoach(out.motion->reason))
            return line;
    }
    if (is(scene.light, "dark") || is(scene.light, "bright")) {
        // Bad light outranks everything below, even without a text for it.
        const auto it = scene.lightAdvice.find(scene.light);
        return it == scene.lightAdvice.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    // Without a hand in view there is nothing to move nearer or farther, so the frame rate gets
    // its turn.
    if (!scene.distAdvice.isEmpty() && !is(out.shape, "none"))
        return scene.distAdvice;
    // A rate of 0 brings no line; 1 to 11 does.
    if (scene.fps >= slowestFps && scene.fps <= slowFps)
        return frameRateLine(scene.fps);
    return poseTip(out.shape, scene.st, scene.heldMs);
}

CoachLine next(const CoachLine &line, const CoachScene &scene, double now)
{
    CoachLine n = line;
    const auto &events = scene.out.events;
    // A clearing event wins over everything else in its frame, and ending the hold lets general
    // advice return on the next one.
    if (std::any_of(events.begin(), events.end(), [](const EngineEvent &e) { return clearsCoach(e.type); })) {
        n.text.clear();
        n.holdUntil = 0;
        return n;
    }
    // Tested before the hold, so this line replaces even a held one. Slide 6 is left out because
    // the off switch is what that step teaches.
    if (!scene.out.enabled && scene.st.slide != 6) {
        n.text = gesturesOffLine();
        n.at = now;
        return n;
    }
    if (scene.st.wrongWay) {
        n.text = wrongWayLine();
        n.at = now;
        // Each wrong-way frame renews the hold: one at 10000 keeps general advice out until 13000.
        n.holdUntil = now + wrongWayHoldMs;
        return n;
    }
    if (line.holdUntil > now)
        return n;
    if (auto text = generalAdvice(scene)) {
        n.text = *text;
        // Advice that stays true renews the time on each frame, even with the same text, so the
        // 2500 ms run from the last frame that gave any.
        n.at = now;
    } else if (now - line.at > clearAfterMs) {
        n.text.clear();
    }
    return n;
}

} // namespace CoachRules
