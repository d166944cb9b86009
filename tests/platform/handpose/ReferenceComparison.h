#pragma once

#include "platform/HandPoseDetector.h"

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

// What MediaPipe's own runtime found in the pictures (the JSON written by
// tools/handpose-reference), and how our detector's hands compare with it.
namespace ReferenceComparison {

struct Point
{
    double x = 0, y = 0; // fractions of the picture, origin top left
};

struct ReferencePicture
{
    std::string id;
    int width = 0, height = 0;
    std::vector<std::array<Point, 21>> hands;
};

// The pictures of a reference file, or nothing when it cannot be read.
std::optional<std::vector<ReferencePicture>> load(const std::string &path);

// One reference hand against the nearest of ours: joint distances as a
// fraction of the reference hand's size (wrist to middle-finger base).
struct HandAgreement
{
    bool matched = false;
    double mean = 0;
    double largest = 0;
};

std::vector<HandAgreement> compare(const ReferencePicture &reference, const std::vector<DetectedHand> &ours);

// Our own hands as a reference picture.
ReferencePicture asReference(const std::string &id, const cv::Mat &bgra, const std::vector<DetectedHand> &hands);

// How far the detector's own joints move when the picture merely shifts by a
// quarter pixel (across, down, both): the largest mean and largest difference
// over the three shifts, per hand of `ours` (found on the unshifted picture).
// A difference from the reference within this wobble is noise, not a fault.
std::vector<HandAgreement> wobble(HandPoseDetector &detector, const cv::Mat &bgra,
                                  const std::vector<DetectedHand> &ours);

} // namespace ReferenceComparison
