/*
 * Rates a frame's lighting by reducing a grid of luma samples to a mean and a spread, which fixed
 * thresholds turn into one word.
 */
#include "tracking/LightMeter.h"

#include <algorithm>
#include <cmath>

namespace LightMeter {

QString classify(double mean, double standardDeviation)
{
    // The mean is tested before the spread, so an even picture at mean 40 is "dark" and not
    // "flat".
    if (mean < 60)
        return QStringLiteral("dark");
    if (mean > 225)
        return QStringLiteral("bright");
    if (standardDeviation < 12)
        return QStringLiteral("flat");
    return QStringLiteral("ok");
}

std::vector<double> sample(const FrameView &frame, const QRectF &region)
{
    std::vector<double> luma;
    if (!frame.isValid())
        return luma;
    constexpr int rows = 48;
    constexpr int columns = 64;
    luma.reserve(rows * columns);
    const int x0 = std::clamp(int(region.left() * frame.width), 0, frame.width - 1);
    const int step = std::max(int(region.width() * frame.width), 1);
    for (int i = 0; i < rows; ++i) {
        const int y = std::min(i * frame.height / rows, frame.height - 1);
        for (int j = 0; j < columns; ++j) {
            // With x0 = 160 and step = 320, column 63 reads x = 160 + 315 = 475.
            const int x = std::min(x0 + (j * step) / columns, frame.width - 1);
            const uint32_t pixel = frame.bgraAt(x, y);
            // Blue is the lowest byte; the weights add up to 1, so luma stays within 0 to 255.
            luma.push_back(0.114 * (pixel & 0xff) + 0.587 * ((pixel >> 8) & 0xff) + 0.299 * ((pixel >> 16) & 0xff));
        }
    }
    return luma;
}

QString measure(const FrameView &frame, const QRectF &region)
{
    const std::vector<double> luma = sample(frame, region);
    if (luma.empty())
        return QStringLiteral("unknown");
    double sum = 0;
    double sumOfSquares = 0;
    for (const double l : luma) {
        sum += l;
        sumOfSquares += l * l;
    }
    const double count = double(luma.size());
    const double mean = sum / count;
    // Rounding can push the variance of an even picture just below zero, where sqrt would give
    // NaN.
    return classify(mean, std::sqrt(std::max(sumOfSquares / count - mean * mean, 0.0)));
}

} // namespace LightMeter
