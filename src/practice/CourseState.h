#pragma once

#include "practice/CoachRules.h"
#include "practice/CourseRules.h"
#include "tracking/EngineRecords.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>

// Everything the course keeps between frames. The first group is what the
// practice views show; the second is the course's own bookkeeping. Times are
// milliseconds of frame time.
struct CourseState
{
    TutorialState tut = TutorialState::start();
    std::map<int64_t, QString> hints;   // the latest hint per course step
    bool greeted = false;               // the hello gate has been passed
    bool helloFound = false;            // while the gate shows: this frame has a hand
    QString helloSub = CourseRules::gateNoHandLine();
    std::array<bool, 3> targetsHit{};
    std::array<bool, 3> targetsWarm{};  // the laser is inside, not yet hit
    std::set<int> doneFlags;            // 1 laser, 2 spotlight, 3 black screen
    CoachRules::CoachLine coach;
    int confetti = 0;                   // one more per celebration
    std::optional<QString> courseTime;  // the finish text
    bool finished = false;              // done or skipped

    int helloFrames = 0;
    double courseStart = 0;             // 0: not started
    std::optional<double> fistSince;
    std::array<std::optional<double>, 3> targetSince;
    double poseSince = 0;
    QString poseWas;

    bool operator==(const CourseState &) const = default;
};
