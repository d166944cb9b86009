#include "platform/Bundle.h"
#include "shell/SystemParts.h"
#include "tracking/support/ClipFrames.h"
#include "tracking/support/TrackerRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

const QString examples = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");

using Clip = ClipFrames;

// The gesture events of one loop of the clip, by type.
using EventCounts = std::map<std::string, int>;

#ifdef KORVANI_SANITIZE
// The sanitizer build runs the networks several times slower: fewer frames.
constexpr int loopsAtMost = 2;
constexpr size_t framesAtMost = 100;
#else
constexpr int loopsAtMost = 4;
constexpr size_t framesAtMost = 100'000;
#endif

// Plays the clip's first frames `loops` times, one after the other at the
// clip's own rate, through the tracker with the real detector and engine.js,
// presenting with swipes on at sensitivity 3, and counts the engine's events
// per loop.
std::vector<EventCounts> eventsPerLoop(const Clip &clip, int loops, size_t frames)
{
    TrackerRig rig(SystemParts::handPoseDetector(), [] { return GestureEngine::create(); });
    rig.tracker->configure(3, true);
    rig.startPresenting();
    std::vector<EventCounts> counts;
    for (int loop = 0; loop < loops; ++loop) {
        rig.frames.clear();
        for (size_t i = 0; i < std::min(frames, clip.frames.size()); ++i) {
            rig.deliver(clip.frames[i]);
            rig.clock.advanceMs(1000 / clip.fps);
        }
        EventCounts events;
        for (const TrackerFrame &frame : rig.frames)
            for (const EngineEvent &event : frame.present ? frame.present->events : std::vector<EngineEvent>{})
                ++events[event.type.toStdString()];
        counts.push_back(events);
    }
    return counts;
}

// A hand that sweeps into view must be found as it enters: found a few frames
// late, the engine sees only the stroke back and turns the gesture around.
TEST(TrackerClip, recordedSweepsGiveTheirOwnGestureAndStillClipsNone)
{
    if (Bundle::resourcePath(QStringLiteral("engine"), QStringLiteral("js")).isEmpty())
        GTEST_SKIP() << "no engine.js in the resources yet";
    if (QDir(Bundle::resourceFolder(QStringLiteral("models"))).isEmpty())
        GTEST_SKIP() << "no hand models: run scripts/setup.sh";

    struct Case
    {
        const char *clip;
        int loops;
        EventCounts perLoop;
    };
    const Case cases[] = {
        {"tree.avi", 4, {{"SWIPE_RIGHT", 1}}}, // a hand sweeps across the picture and back
        {"Megamind.avi", 1, {}},               // a cartoon hand holding a glass
        {"Megamind_bugy.avi", 1, {}},
        {"vtest.avi", 1, {}}, // people walking, no hand raised
    };
    for (const Case &c : cases) {
        const QString path = examples + c.clip;
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << "opencv-doc is not installed";
        const Clip clip = ClipFrames::read(path);
        ASSERT_FALSE(clip.frames.empty()) << c.clip;
        ASSERT_GT(clip.fps, 0) << c.clip;
        const std::vector<EventCounts> loops = eventsPerLoop(clip, std::min(c.loops, loopsAtMost), framesAtMost);
        for (size_t i = 0; i < loops.size(); ++i)
            EXPECT_EQ(loops[i], c.perLoop) << c.clip << ", loop " << i + 1;
    }
}

} // namespace
