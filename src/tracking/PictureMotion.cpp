/*
 * Compares the share of changed samples with the threshold.
 */
#include "tracking/PictureMotion.h"

#include <cmath>
#include <cstddef>

namespace PictureMotion {

bool moved(const std::vector<double> &before, const std::vector<double> &now)
{
    if (before.empty() || before.size() != now.size())
        return true;
    size_t changed = 0;
    for (size_t i = 0; i < now.size(); ++i)
        changed += std::abs(now[i] - before[i]) > sampleChange;
    // For the meter's 3072 samples the bound is 30.72, so 31 changed samples are a move.
    return double(changed) >= movedShare * double(now.size());
}

} // namespace PictureMotion
