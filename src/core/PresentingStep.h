#pragma once

#include "core/slides/NavCommand.h"
#include "tracking/EngineRecords.h"
#include "tracking/TrackerFrame.h"

#include <QString>

#include <optional>
#include <vector>

// One thing the model does for a presented frame, in the order it must be
// done. A frame's steps are worked out from the frame and the few flags they
// depend on by presentingSteps(); the model then carries them out.
struct PresentingStep
{
    enum class Kind {
        feedPractice, // hand the frame to the practice sink
        pointer,      // overlay pointer targets: laser, spot
        status,       // overlay status: text
        countGesture, // live.events + 1 (a swipe counts with its slide move)
        lastEvent,    // live.lastEvent: text
        slideMove,    // slide command: command; once it went out, counted as a
                      // gesture and shown by the navigation chip
        setBlank,     // overlay blank: flag
        freeze,       // frozen spotlight: point (absent clears it)
        clearSpot,    // moving spotlight cleared
        clearPointer, // laser and moving spotlight cleared
        keepAnimating,
        label,        // overlay label: text, seconds
        refreshLive,  // live readout: shape, enabled at frame time `time`
    };

    Kind kind;
    std::optional<Pt> laser;
    std::optional<Pt> spot;
    QString text;
    double seconds = 0;
    NavCommand command = NavCommand::next;
    bool flag = false;
    double time = 0;

    bool operator==(const PresentingStep &) const = default;
    // A one-line form for tests and logs, e.g. "label Screen back 1.4".
    QString describe() const;
};

// What a frame's steps depend on, as the model holds it when the frame arrives.
struct PresentingFlags
{
    bool practicing = false;
    bool hasPracticeSink = false;
    bool running = false;
    bool paused = false;
    QString overlayStatus;
    bool blank = false;
    std::optional<Pt> frozen;
    QString shape;        // live.shape
    bool enabled = true;  // live.enabled
    double lastLiveAt = 0;
};

// Refresh of the readout's shape and on/off at most this often, in
// milliseconds of frame time, unless the frame carries events.
inline constexpr double liveRefreshMs = 250;

// The steps for one frame.
std::vector<PresentingStep> presentingSteps(const TrackerFrame &frame, const PresentingFlags &flags);
