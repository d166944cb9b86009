#pragma once

#include "platform/HandPoseDetector.h"

#include <QJsonArray>

#include <functional>
#include <optional>
#include <vector>

// A hand-pose detector that finds, in every frame, the pose it was last told
// to show: 42 numbers as the engine gets them (fractions of the camera
// window, origin top left), given back as the detector reports joints (origin
// bottom left). Lives on the tracker's queue like any detector: tell it what
// to show by posting there.
class ReplayDetector final : public HandPoseDetector
{
public:
    void show(std::optional<std::vector<double>> pose) { m_pose = std::move(pose); }

    // Called on the tracker's queue at every frame.
    std::function<void()> onDetect;

    std::vector<DetectedHand> detect(const FrameView &, int) override
    {
        if (onDetect)
            onDetect();
        if (!m_pose || m_pose->size() != 42)
            return {};
        DetectedHand hand;
        hand.confidence = 0.95;
        for (size_t j = 0; j < 21; ++j)
            hand.joints[j] = HandJoint{(*m_pose)[2 * j], 1 - (*m_pose)[2 * j + 1], 0.9};
        return {hand};
    }
    void reset() override { }

    static std::vector<double> poseOf(const QJsonArray &numbers)
    {
        std::vector<double> pose;
        for (const QJsonValue &n : numbers)
            pose.push_back(n.toDouble());
        return pose;
    }

private:
    std::optional<std::vector<double>> m_pose;
};
