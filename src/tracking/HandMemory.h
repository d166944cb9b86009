#pragma once

#include "platform/HandPoseDetector.h"
#include "tracking/CropWindow.h"
#include "tracking/EngineRecords.h"

#include <optional>
#include <vector>

// One detected hand as the tracker reads it.
struct HandReading
{
    std::vector<Pt> points;  // 21 window points in joint order
    int good = 0;            // joints recognised with confidence ≥ 0.3
    double wristConf = 0;    // 0 when the wrist was not recognised
    double confidence = 0;   // the hand's own confidence
};

// The chosen hand of a frame: its points and its confidence as the score.
struct ChosenHand
{
    std::vector<Pt> points;
    double score = 0;
};

// The tracker's short memory of the last chosen hand: it bridges unsure joints
// and follows the same hand from frame to frame.
class HandMemory
{
public:
    // Reads, accepts and chooses among the detected hands (in the detector's
    // order), then remembers the chosen hand, or forgets when there is none.
    std::optional<ChosenHand> track(const std::vector<DetectedHand> &hands, const CropWindow &crop);
    void clear();

    const std::optional<Pt> &lastWrist() const { return m_lastWrist; }
    const std::optional<std::vector<Pt>> &lastPts() const { return m_lastPts; }

    // A joint below 0.15 takes the remembered hand's point when a whole hand is
    // remembered, else its own location; a joint not recognised at all takes
    // the hand's wrist point, or (0, 0) for the wrist itself.
    static HandReading read(const DetectedHand &hand, const CropWindow &crop,
                            const std::optional<std::vector<Pt>> &lastPts);
    // A remembered wrist lowers the good joints needed from 9 to 6; a wrist
    // below 0.2 rejects the hand.
    static bool accepts(const HandReading &hand, bool wristRemembered);
    // With a remembered wrist the hand whose wrist is nearest to it; without,
    // the one with more good joints, then the higher confidence. The earlier
    // hand wins a tie.
    static std::optional<size_t> choose(const std::vector<HandReading> &accepted, const std::optional<Pt> &lastWrist);

private:
    std::optional<Pt> m_lastWrist;
    std::optional<std::vector<Pt>> m_lastPts;
};
