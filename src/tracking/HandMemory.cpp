/*
 * Turns each detected hand into 21 window points, picks the one to follow and remembers it for the
 * next frame. track drives the steps: read fills in faint joints from the last chosen hand,
 * accepts drops weak readings, and choose prefers the hand nearest the last wrist. The remembered
 * points and wrist are set together and cleared together, so a frame without an accepted hand
 * starts the search afresh.
 */
#include "tracking/HandMemory.h"

#include <cmath>

namespace {

constexpr int jointCount = 21;

// A joint with a non-finite location or confidence counts as not recognised.
std::optional<HandJoint> readable(const std::optional<HandJoint> &joint)
{
    if (!joint || !std::isfinite(joint->x) || !std::isfinite(joint->y) || !std::isfinite(joint->confidence))
        return std::nullopt;
    return joint;
}

double distance(const Pt &a, const Pt &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

HandReading HandMemory::read(const DetectedHand &hand, const CropWindow &crop,
                             const std::optional<std::vector<Pt>> &lastPts)
{
    HandReading reading;
    reading.confidence = std::isfinite(hand.confidence) ? hand.confidence : 0;
    reading.points.reserve(jointCount);
    const bool wholeHandRemembered = lastPts && lastPts->size() == jointCount;
    for (int j = 0; j < jointCount; ++j) {
        const std::optional<HandJoint> joint = readable(hand.joints[size_t(j)]);
        if (joint) {
            if (j == 0)
                reading.wristConf = joint->confidence;
            if (joint->confidence >= 0.3)
                ++reading.good;
        }
        // The order of these cases matters. A joint at 0.1 takes its remembered place if there is
        // one and its own location otherwise; a missing joint with no memory falls back to the
        // wrist point, or to 0,0 when it is the wrist itself.
        if (joint && joint->confidence >= 0.15)
            reading.points.push_back(crop.map(joint->x, joint->y));
        else if (wholeHandRemembered)
            reading.points.push_back((*lastPts)[size_t(j)]);
        else if (joint)
            reading.points.push_back(crop.map(joint->x, joint->y));
        else
            reading.points.push_back(reading.points.empty() ? Pt{0, 0} : reading.points.front());
    }
    return reading;
}

// Keeping a hand is easier than finding one: 7 good joints are enough while a wrist is remembered,
// but not to start.
bool HandMemory::accepts(const HandReading &hand, bool wristRemembered)
{
    return hand.points.size() == jointCount && hand.wristConf >= 0.2 && hand.good >= (wristRemembered ? 6 : 9);
}

std::optional<size_t> HandMemory::choose(const std::vector<HandReading> &accepted, const std::optional<Pt> &lastWrist)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < accepted.size(); ++i) {
        if (!best) {
            best = i;
            continue;
        }
        const HandReading &hand = accepted[i];
        const HandReading &current = accepted[*best];
        // With a remembered wrist only distance counts. Without one, 12 good joints beat 11
        // whatever the confidence. Both tests are strict, so a tie keeps the earlier hand.
        const bool better = lastWrist
                ? distance(hand.points.front(), *lastWrist) < distance(current.points.front(), *lastWrist)
                : hand.good > current.good || (hand.good == current.good && hand.confidence > current.confidence);
        if (better)
            best = i;
    }
    return best;
}

std::optional<ChosenHand> HandMemory::track(const std::vector<DetectedHand> &hands, const CropWindow &crop)
{
    std::vector<HandReading> accepted;
    for (const DetectedHand &hand : hands) {
        HandReading reading = read(hand, crop, m_lastPts);
        if (accepts(reading, m_lastWrist.has_value()))
            accepted.push_back(std::move(reading));
    }
    const std::optional<size_t> chosen = choose(accepted, m_lastWrist);
    if (!chosen) {
        clear();
        return std::nullopt;
    }
    HandReading &hand = accepted[*chosen];
    // Memory changes only after the choice, so all hands of a frame are compared with the same
    // past. Both copies must be taken before the points are moved out below.
    m_lastPts = hand.points;
    m_lastWrist = hand.points.front();
    return ChosenHand{std::move(hand.points), hand.confidence};
}

void HandMemory::clear()
{
    m_lastWrist.reset();
    m_lastPts.reset();
}
