/*
 * Turns one tracker frame and a snapshot of the presenting flags into an ordered list of steps,
 * without carrying any of them out. presentingSteps() puts practice first, then pointer and
 * status, then the steps of each engine event, and last a refresh of the readout. Local copies of
 * the blank and frozen state pass from event to event, so a later event in a frame sees what an
 * earlier one did. describe() renders a step as short text.
 */
#include "core/PresentingStep.h"

namespace {

using Kind = PresentingStep::Kind;

PresentingStep step(Kind kind)
{
    // The initialisers are positional, so they must follow the field order of PresentingStep.
    // Callers then set only the fields their kind uses.
    return PresentingStep{kind, {}, {}, {}, 0, NavCommand::next, false, 0};
}

PresentingStep labelStep(const QString &text, double seconds)
{
    PresentingStep s = step(Kind::label);
    s.text = text;
    s.seconds = seconds;
    return s;
}

PresentingStep blankStep(bool on)
{
    PresentingStep s = step(Kind::setBlank);
    s.flag = on;
    return s;
}

PresentingStep freezeStep(std::optional<Pt> at)
{
    PresentingStep s = step(Kind::freeze);
    s.laser = at;
    return s;
}

QString pointText(const std::optional<Pt> &p)
{
    return p ? QStringLiteral("%1,%2").arg(p->x).arg(p->y) : QStringLiteral("-");
}

// The steps of one engine event; `blank` and `frozen` follow what earlier
// events of the same frame did.
void eventSteps(const EngineEvent &event, bool &blank, std::optional<Pt> &frozen, std::vector<PresentingStep> &steps)
{
    const QString &type = event.type;
    const bool swipe = type == QStringLiteral("SWIPE_RIGHT") || type == QStringLiteral("SWIPE_LEFT");
    // A swipe that could move no slide is no gesture of the presentation.
    if (!swipe && !type.startsWith(QStringLiteral("GESTURES_")))
        steps.push_back(step(Kind::countGesture));
    PresentingStep last = step(Kind::lastEvent);
    last.text = type;
    steps.push_back(last);

    if (swipe) {
        // A swipe brings a blanked screen back before it moves the slide. Starting unblanked,
        // BLANK_TOGGLE then SWIPE_RIGHT in one frame gives blank on, its label, blank off and
        // slide next, besides the count and last-event steps.
        if (blank) {
            blank = false;
            steps.push_back(blankStep(false));
        }
        PresentingStep move = step(Kind::slideMove);
        move.command = type == QStringLiteral("SWIPE_RIGHT") ? NavCommand::next : NavCommand::prev;
        steps.push_back(move);
    } else if (type == QStringLiteral("BLANK_TOGGLE")) {
        blank = !blank;
        steps.push_back(blankStep(blank));
        steps.push_back(labelStep(blank ? QStringLiteral("Screen blanked") : QStringLiteral("Screen back"), 1.4));
    } else if (type == QStringLiteral("SPOT_LOCK")) {
        // Without a point the frozen spot stays as it was, yet the steps that clear the spot,
        // animate and show the label still follow.
        if (event.at) {
            frozen = event.at;
            steps.push_back(freezeStep(event.at));
        }
        steps.push_back(step(Kind::clearSpot));
        steps.push_back(step(Kind::keepAnimating));
        steps.push_back(labelStep(QStringLiteral("Spotlight locked · fist, then open hand to remove"), 2.6));
    } else if (type == QStringLiteral("SPOT_UNLOCK")) {
        // With nothing frozen, an unlock is still counted and recorded as the last event, but adds
        // no further steps.
        if (frozen) {
            steps.push_back(labelStep(QStringLiteral("Spotlight off"), 1.4));
            frozen.reset();
            steps.push_back(freezeStep(std::nullopt));
            steps.push_back(step(Kind::keepAnimating));
        }
    } else if (type == QStringLiteral("GESTURES_OFF")) {
        // The unfreeze step is sent even when nothing was frozen. Resetting the local copy keeps a
        // SPOT_UNLOCK later in the same frame from announcing a spot that is already gone.
        steps.push_back(step(Kind::clearPointer));
        frozen.reset();
        steps.push_back(freezeStep(std::nullopt));
        steps.push_back(labelStep(QStringLiteral("Gestures off · three fingers again to turn on"), 3.2));
    } else if (type == QStringLiteral("GESTURES_ON")) {
        steps.push_back(labelStep(QStringLiteral("Gestures on"), 1.4));
    }
}

} // namespace

std::vector<PresentingStep> presentingSteps(const TrackerFrame &frame, const PresentingFlags &flags)
{
    std::vector<PresentingStep> steps;
    // Comes before the check for a running presentation, so practice gets its frames while nothing
    // is presented or the presentation is paused.
    if (flags.practicing && flags.hasPracticeSink)
        steps.push_back(step(Kind::feedPractice));
    if (!flags.running || flags.paused || !frame.present)
        return steps;
    const EngineOutput &out = *frame.present;

    PresentingStep pointer = step(Kind::pointer);
    // The cursor counts as a laser point only while the laser is on; otherwise the step carries no
    // point.
    pointer.laser = out.laser ? out.cursor : std::nullopt;
    pointer.spot = out.spot;
    steps.push_back(pointer);

    if (flags.overlayStatus != out.status) {
        PresentingStep status = step(Kind::status);
        status.text = out.status;
        steps.push_back(status);
    }

    bool blank = flags.blank;
    std::optional<Pt> frozen = flags.frozen;
    for (const EngineEvent &event : out.events)
        eventSteps(event, blank, frozen, steps);

    // A gap of exactly liveRefreshMs does not refresh yet; a frame with an event refreshes at
    // once, whatever the gap.
    if (frame.time - flags.lastLiveAt > liveRefreshMs || !out.events.empty()) {
        PresentingStep live = step(Kind::refreshLive);
        live.text = out.shape;
        live.flag = out.enabled;
        live.time = frame.time;
        steps.push_back(live);
    }
    return steps;
}

QString PresentingStep::describe() const
{
    switch (kind) {
    case Kind::feedPractice:
        return QStringLiteral("practice");
    case Kind::pointer:
        return QStringLiteral("pointer laser=%1 spot=%2").arg(pointText(laser), pointText(spot));
    case Kind::status:
        return QStringLiteral("status ") + text;
    case Kind::countGesture:
        return QStringLiteral("count");
    case Kind::lastEvent:
        return QStringLiteral("last ") + text;
    case Kind::slideMove:
        return command == NavCommand::next ? QStringLiteral("slide next") : QStringLiteral("slide prev");
    case Kind::setBlank:
        return flag ? QStringLiteral("blank on") : QStringLiteral("blank off");
    case Kind::freeze:
        return QStringLiteral("freeze ") + pointText(laser);
    case Kind::clearSpot:
        return QStringLiteral("clear spot");
    case Kind::clearPointer:
        return QStringLiteral("clear pointer");
    case Kind::keepAnimating:
        return QStringLiteral("animate");
    case Kind::label:
        return QStringLiteral("label %1 %2").arg(text).arg(seconds);
    case Kind::refreshLive:
        return QStringLiteral("live %1 %2 @%3").arg(text, flag ? QStringLiteral("on") : QStringLiteral("off")).arg(time);
    }
    return {};
}
