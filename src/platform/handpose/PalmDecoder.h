#pragma once

#include <array>
#include <span>
#include <vector>

// A palm found by the palm network, in fractions of its square input (origin
// top left): its box, its seven keypoints (0 the wrist centre, 2 the
// middle-finger base) and its score.
struct PalmDetection
{
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::array<float, 14> keypoints{}; // x0, y0, x1, y1, …
    float score = 0;
};

namespace PalmDecoder {

// Values per anchor in the network's box output: centre offset x, y, width,
// height, then the seven keypoints' x, y.
constexpr int valuesPerAnchor = 18;

// The palm network's anchors: centres of a 24×24 grid with 2 anchors a cell
// (stride 8) and of a 12×12 grid with 6 a cell (stride 16), in fractions of
// the input, in the order of the network's outputs.
struct Anchor
{
    float x = 0, y = 0;
};
const std::vector<Anchor> &anchors();

// The candidates whose score (a logistic of the clipped logit) reaches
// minScore. `boxes` holds valuesPerAnchor values per anchor, in input pixels
// of an input of side `inputSize`; `logits` one value per anchor.
std::vector<PalmDetection> decode(std::span<const float> boxes, std::span<const float> logits, float inputSize,
                                  float minScore);

// Weighted non-maximum suppression: from the best remaining candidate, every
// candidate overlapping it by more than `minIoU` (itself included) is merged
// into one palm whose box and keypoints are the score-weighted means and whose
// score is the best one. Results come best first.
std::vector<PalmDetection> weightedNms(std::vector<PalmDetection> candidates, float minIoU);

float iou(const PalmDetection &a, const PalmDetection &b);

} // namespace PalmDecoder
