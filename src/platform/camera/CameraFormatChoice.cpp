/*
 * Scans the list once, keeping the index of the lowest score.
 */
#include "platform/camera/CameraFormatChoice.h"

#include <cstdlib>

std::optional<size_t> preferredFormat(const std::vector<QSize> &resolutions)
{
    std::optional<size_t> best;
    auto distance = [](const QSize &size) {
        // The exact size scores -1, below any real distance, so 640×480 beats 848×480, which
        // scores 0.
        return size == QSize(640, 480) ? -1 : std::abs(size.height() - 480);
    };
    for (size_t i = 0; i < resolutions.size(); ++i) {
        if (!best || distance(resolutions[i]) < distance(resolutions[*best]))
            best = i;
    }
    return best;
}
