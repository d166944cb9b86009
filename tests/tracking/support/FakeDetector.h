#pragma once

#include "support/FakeTime.h"
#include "platform/HandPoseDetector.h"

#include <deque>

// Gives the hands the test queued, one list per call (none when the queue is
// empty), and lets the fake clock run for the time a detection takes.
class FakeDetector final : public HandPoseDetector
{
public:
    explicit FakeDetector(FakeTime *clock = nullptr) : m_clock(clock) { }

    std::vector<DetectedHand> detect(const FrameView &, int maxHands) override
    {
        ++calls;
        lastMaxHands = maxHands;
        movedBefore.push_back(m_moved);
        m_moved = false;
        if (m_clock && !costsMs.empty()) {
            m_clock->advanceMs(costsMs.front());
            costsMs.pop_front();
        }
        if (results.empty())
            return {};
        auto hands = results.front();
        results.pop_front();
        return hands;
    }
    void reset() override { ++resets; }
    void pictureMoved() override { m_moved = true; }
    void setSwipesWatched(bool watched) override { swipesWatched = watched; }
    std::optional<HandModelProblem> modelProblem() const override { return problem; }

    std::deque<std::vector<DetectedHand>> results;
    std::deque<double> costsMs;
    int calls = 0;
    int lastMaxHands = 0;
    int resets = 0;
    // For each call, whether the picture was said to have moved before it.
    std::vector<bool> movedBefore;
    std::optional<HandModelProblem> problem;
    std::optional<bool> swipesWatched;

private:
    FakeTime *m_clock;
    bool m_moved = false;
};

// A hand whose joints all sit at (x, y) with the same confidence, except the
// first `good` joints, which get confidence 0.9; the wrist keeps wristConf.
inline DetectedHand handAt(double x, double y, double confidence, int good = 21, double wristConf = 0.9,
                           double otherConf = 0.2)
{
    DetectedHand hand;
    hand.confidence = confidence;
    for (int j = 0; j < 21; ++j)
        hand.joints[size_t(j)] = HandJoint{x, y, j < good ? 0.9 : otherConf};
    hand.joints[0]->confidence = wristConf;
    return hand;
}
