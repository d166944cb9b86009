#pragma once

#include <random>
#include <vector>

// `n` values drawn evenly from [-1, 1], the same for the same seed.
inline std::vector<float> randomValues(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float &x : v)
        x = unit(random);
    return v;
}
