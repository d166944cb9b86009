/*
 * Turns the palm network's raw outputs into merged palms. Box, logit and anchor are matched purely
 * by index: decode drops weak or unusable candidates and scales the rest to fractions of the
 * input. weightedNms then groups the survivors by iou and averages each group. The anchor table is
 * the only shared state, built on first use and only read afterwards.
 */
#include "platform/handpose/PalmDecoder.h"

#include <algorithm>
#include <cmath>

namespace PalmDecoder {
namespace {

// Logits beyond ±100 are clipped before the logistic, as the network's own
// decoder does.
constexpr float logitClip = 100.0f;

// Cells run row by row, with a cell's anchors next to each other at the same centre. With 24 cells
// the first centre is 0.5 / 24 ≈ 0.021.
void addGrid(std::vector<Anchor> &out, int cells, int perCell)
{
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            for (int k = 0; k < perCell; ++k)
                out.push_back({(x + 0.5f) / cells, (y + 0.5f) / cells});
}

} // namespace

const std::vector<Anchor> &anchors()
{
    // Built once, on the first call: 24·24·2 + 12·12·6 = 1152 + 864 = 2016 anchors. Swapping the
    // two grids would pair boxes with the wrong centres.
    static const std::vector<Anchor> all = [] {
        std::vector<Anchor> a;
        addGrid(a, 24, 2);
        addGrid(a, 12, 6);
        return a;
    }();
    return all;
}

std::vector<PalmDetection> decode(std::span<const float> boxes, std::span<const float> logits, float inputSize,
                                  float minScore)
{
    const std::vector<Anchor> &grid = anchors();
    std::vector<PalmDetection> found;
    // Outputs of any other size than 2016 logits and 2016·18 = 36288 box values give an empty
    // result, so the indexing below stays in range.
    if (logits.size() != grid.size() || boxes.size() != grid.size() * valuesPerAnchor)
        return found;
    for (size_t i = 0; i < grid.size(); ++i) {
        const float logit = std::clamp(logits[i], -logitClip, logitClip);
        const float score = 1.0f / (1.0f + std::exp(-logit));
        // Written as a negation so that a NaN score, which fails every comparison, is dropped too.
        if (!(score >= minScore))
            continue;
        const float *v = boxes.data() + i * valuesPerAnchor;
        // Offsets are pixels from the anchor's centre: with side 192, an offset of 9.6 at anchor
        // 0.4375 gives 0.05 + 0.4375 = 0.4875.
        const float cx = v[0] / inputSize + grid[i].x;
        const float cy = v[1] / inputSize + grid[i].y;
        const float w = v[2] / inputSize;
        const float h = v[3] / inputSize;
        // A NaN or infinity in any of the four carries into the sum, so one test covers them all.
        if (!std::isfinite(cx + cy + w + h) || w <= 0 || h <= 0)
            continue;
        PalmDetection d;
        d.xmin = cx - w / 2;
        d.ymin = cy - h / 2;
        d.xmax = cx + w / 2;
        d.ymax = cy + h / 2;
        for (int k = 0; k < 7; ++k) {
            d.keypoints[size_t(2 * k)] = v[4 + 2 * k] / inputSize + grid[i].x;
            d.keypoints[size_t(2 * k + 1)] = v[5 + 2 * k] / inputSize + grid[i].y;
        }
        d.score = score;
        found.push_back(d);
    }
    return found;
}

float iou(const PalmDetection &a, const PalmDetection &b)
{
    // Two 0.2 × 0.2 boxes shifted by 0.1 along x share 0.1 · 0.2 = 0.02 of a union of 0.06, so the
    // result is 1/3.
    const float iw = std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin);
    const float ih = std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin);
    if (iw <= 0 || ih <= 0)
        return 0;
    const float inter = iw * ih;
    const float uni = (a.xmax - a.xmin) * (a.ymax - a.ymin) + (b.xmax - b.xmin) * (b.ymax - b.ymin) - inter;
    return uni > 0 ? inter / uni : 0;
}

std::vector<PalmDetection> weightedNms(std::vector<PalmDetection> remaining, float minIoU)
{
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const PalmDetection &a, const PalmDetection &b) { return a.score > b.score; });
    std::vector<PalmDetection> merged;
    while (!remaining.empty()) {
        const PalmDetection best = remaining.front();
        std::vector<PalmDetection> rest;
        PalmDetection sum;
        float total = 0;
        for (const PalmDetection &d : remaining) {
            if (iou(d, best) <= minIoU) {
                rest.push_back(d);
                continue;
            }
            // Scores 0.9 and 0.6 with xmin 0.10 and 0.20 merge to (0.09 + 0.12) / 1.5 = 0.14.
            total += d.score;
            sum.xmin += d.xmin * d.score;
            sum.ymin += d.ymin * d.score;
            sum.xmax += d.xmax * d.score;
            sum.ymax += d.ymax * d.score;
            for (size_t k = 0; k < sum.keypoints.size(); ++k)
                sum.keypoints[k] += d.keypoints[k] * d.score;
        }
        PalmDetection out = best;
        if (total > 0) {
            out.xmin = sum.xmin / total;
            out.ymin = sum.ymin / total;
            out.xmax = sum.xmax / total;
            out.ymax = sum.ymax / total;
            for (size_t k = 0; k < sum.keypoints.size(); ++k)
                out.keypoints[k] = sum.keypoints[k] / total;
        }
        merged.push_back(out);
        // Each round must shrink the list or the loop would not end. rest keeps the sorted order,
        // so its first element is the best one, already added to merged.
        if (rest.size() == remaining.size()) // the best did not even overlap itself (a degenerate box)
            rest.erase(rest.begin());
        remaining = std::move(rest);
    }
    return merged;
}

} // namespace PalmDecoder
