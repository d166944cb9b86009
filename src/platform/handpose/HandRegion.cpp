#include "platform/handpose/HandRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Region rules of the two networks: the palm box must grow to take in the
// fingers; the landmark region only needs a margin around the palm joints.
constexpr double palmScale = 2.6;
constexpr double palmShiftY = -0.5;
constexpr double landmarkScale = 2.0;
constexpr double landmarkShiftY = -0.1;

// The joints that outline the palm and the finger bases: they stay put when
// fingers bend, so the region does not jump with the gesture.
constexpr std::array<int, 12> regionJoints = {0, 1, 2, 3, 5, 6, 9, 10, 13, 14, 17, 18};

double normalizeRadians(double a)
{
    return a - 2 * std::numbers::pi * std::floor((a + std::numbers::pi) / (2 * std::numbers::pi));
}

// The rotation that makes the line from (x0, y0) to (x1, y1), given in
// frame fractions, point straight up.
double uprightRotation(double x0, double y0, double x1, double y1, int w, int h)
{
    return normalizeRadians(std::numbers::pi / 2 - std::atan2(-(y1 - y0) * h, (x1 - x0) * w));
}

// Shifts the region along its own axes (in units of its size), then squares it
// on its long side in pixels and scales it.
HandRegion transform(HandRegion r, double scale, double shiftY, int w, int h)
{
    const double s = std::sin(r.rotation), c = std::cos(r.rotation);
    r.cx += -h * r.height * shiftY * s / w;
    r.cy += h * r.height * shiftY * c / h;
    const double longSide = std::max(r.width * w, r.height * h);
    r.width = longSide / w * scale;
    r.height = longSide / h * scale;
    return r;
}

} // namespace

FramePoint HandRegion::toFrame(double u, double v, int frameWidth, int frameHeight) const
{
    // Rotate in pixels, where both axes share one unit.
    const double x = (u - 0.5) * width * frameWidth, y = (v - 0.5) * height * frameHeight;
    const double s = std::sin(rotation), c = std::cos(rotation);
    return {cx + (c * x - s * y) / frameWidth, cy + (s * x + c * y) / frameHeight};
}

namespace HandRegions {

PalmDetection unletterbox(const PalmDetection &palm, int frameWidth, int frameHeight)
{
    // The square input holds the whole frame, centred, on its long side.
    const double side = std::max(frameWidth, frameHeight);
    const auto mapX = [&](float u) { return float((u * side - (side - frameWidth) / 2) / frameWidth); };
    const auto mapY = [&](float v) { return float((v * side - (side - frameHeight) / 2) / frameHeight); };
    PalmDetection p = palm;
    p.xmin = mapX(palm.xmin);
    p.xmax = mapX(palm.xmax);
    p.ymin = mapY(palm.ymin);
    p.ymax = mapY(palm.ymax);
    for (size_t k = 0; k < p.keypoints.size(); k += 2) {
        p.keypoints[k] = mapX(palm.keypoints[k]);
        p.keypoints[k + 1] = mapY(palm.keypoints[k + 1]);
    }
    return p;
}

HandRegion fromPalm(const PalmDetection &palm, int w, int h)
{
    HandRegion r;
    r.cx = (palm.xmin + palm.xmax) / 2.0;
    r.cy = (palm.ymin + palm.ymax) / 2.0;
    r.width = palm.xmax - palm.xmin;
    r.height = palm.ymax - palm.ymin;
    // Keypoint 0 is the wrist centre, keypoint 2 the middle-finger base.
    r.rotation = uprightRotation(palm.keypoints[0], palm.keypoints[1], palm.keypoints[4], palm.keypoints[5], w, h);
    return transform(r, palmScale, palmShiftY, w, h);
}

HandRegion fromLandmarks(const std::array<FramePoint, 21> &joints, int w, int h)
{
    // The hand's axis: from the wrist to a point between the index, middle and
    // ring bases, weighted towards the middle one.
    const FramePoint &wrist = joints[0];
    const double baseX = ((joints[5].x + joints[13].x) / 2 + joints[9].x) / 2;
    const double baseY = ((joints[5].y + joints[13].y) / 2 + joints[9].y) / 2;
    HandRegion r;
    r.rotation = uprightRotation(wrist.x, wrist.y, baseX, baseY, w, h);

    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int j : regionJoints) {
        minX = std::min(minX, joints[size_t(j)].x);
        maxX = std::max(maxX, joints[size_t(j)].x);
        minY = std::min(minY, joints[size_t(j)].y);
        maxY = std::max(maxY, joints[size_t(j)].y);
    }
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;

    // The joints' extent along the hand's own axes, in pixels.
    const double s = std::sin(-r.rotation), c = std::cos(-r.rotation);
    double pMinX = 1e9, pMaxX = -1e9, pMinY = 1e9, pMaxY = -1e9;
    for (int j : regionJoints) {
        const double x = (joints[size_t(j)].x - midX) * w, y = (joints[size_t(j)].y - midY) * h;
        const double px = x * c - y * s, py = x * s + y * c;
        pMinX = std::min(pMinX, px);
        pMaxX = std::max(pMaxX, px);
        pMinY = std::min(pMinY, py);
        pMaxY = std::max(pMaxY, py);
    }
    const double pcx = (pMinX + pMaxX) / 2, pcy = (pMinY + pMaxY) / 2;
    const double rs = std::sin(r.rotation), rc = std::cos(r.rotation);
    r.cx = (pcx * rc - pcy * rs) / w + midX;
    r.cy = (pcx * rs + pcy * rc) / h + midY;
    r.width = (pMaxX - pMinX) / w;
    r.height = (pMaxY - pMinY) / h;
    return transform(r, landmarkScale, landmarkShiftY, w, h);
}

double iou(const HandRegion &a, const HandRegion &b)
{
    const double iw = std::min(a.cx + a.width / 2, b.cx + b.width / 2) - std::max(a.cx - a.width / 2, b.cx - b.width / 2);
    const double ih =
        std::min(a.cy + a.height / 2, b.cy + b.height / 2) - std::max(a.cy - a.height / 2, b.cy - b.height / 2);
    if (iw <= 0 || ih <= 0)
        return 0;
    const double inter = iw * ih;
    const double uni = a.width * a.height + b.width * b.height - inter;
    return uni > 0 ? inter / uni : 0;
}

} // namespace HandRegions
