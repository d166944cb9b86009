/*
 * Measures two signs that a hand stood still: how far its joints moved between network runs, and
 * whether a coarse grid of luma samples changed. The grid comes from look and is compared by
 * lookChanged. No state is kept here, so the caller stores the earlier joints and grid.
 */
#include "platform/handpose/LandmarkReuse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace LandmarkReuse {

double travel(const std::array<FramePoint, 21> &before, const std::array<FramePoint, 21> &now, int frameWidth,
              int frameHeight)
{
    double minX = now[0].x, maxX = now[0].x, minY = now[0].y, maxY = now[0].y, sum = 0;
    for (size_t j = 0; j < now.size(); ++j) {
        minX = std::min(minX, now[j].x);
        maxX = std::max(maxX, now[j].x);
        minY = std::min(minY, now[j].y);
        maxY = std::max(maxY, now[j].y);
        sum += std::hypot((now[j].x - before[j].x) * frameWidth, (now[j].y - before[j].y) * frameHeight);
    }
    const double size = std::max((maxX - minX) * frameWidth, (maxY - minY) * frameHeight);
    // A mean move of 3 px on a hand 200 px long gives 0.015.
    const double share = sum / double(now.size()) / size;
    // A hand of no size, or joints that are not numbers, never count as still.
    return std::isfinite(share) ? share : std::numeric_limits<double>::infinity();
}

std::vector<uint8_t> look(const FrameView &frame, const HandRegion &region)
{
    std::vector<uint8_t> luma;
    const double left = (region.cx - region.width / 2) * frame.width;
    const double top = (region.cy - region.height / 2) * frame.height;
    const double width = region.width * frame.width, height = region.height * frame.height;
    // One test on the sum catches a NaN or infinity in any of the four. The bounds come before the
    // conversions to int, which are undefined outside int's range.
    if (!frame.isValid() || !std::isfinite(left + top + width + height) || std::abs(left) > 1e6 || std::abs(top) > 1e6
        || width > 1e6 || height > 1e6) {
        return luma;
    }
    luma.reserve(lookSide * lookSide);
    for (int i = 0; i < lookSide; ++i) {
        // Samples sit at cell centres: in a box 320 px tall, row 0 reads 5 px below the top. Parts
        // outside the frame repeat its edge pixels.
        const int y = std::clamp(int(top + (i + 0.5) * height / lookSide), 0, frame.height - 1);
        const uint8_t *row = frame.data + size_t(y) * size_t(frame.bytesPerRow);
        for (int j = 0; j < lookSide; ++j) {
            const int x = std::clamp(int(left + (j + 0.5) * width / lookSide), 0, frame.width - 1);
            if (frame.layout == FrameView::Layout::yuyv) {
                luma.push_back(row[size_t(x) * 2]);
            } else {
                const uint8_t *p = row + size_t(x) * 4; // B, G, R
                // The weights add up to 256, so the shift brings white back to 255.
                luma.push_back(uint8_t((29 * p[0] + 150 * p[1] + 77 * p[2]) >> 8));
            }
        }
    }
    return luma;
}

bool lookChanged(const std::vector<uint8_t> &before, const std::vector<uint8_t> &now)
{
    // Two empty looks have equal sizes, so emptiness needs its own test.
    if (before.empty() || before.size() != now.size())
        return true;
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i)
        changed += std::abs(int(now[i]) - int(before[i])) > sampleChange;
    return changed > changedSamplesAtMost;
}

} // namespace LandmarkReuse
