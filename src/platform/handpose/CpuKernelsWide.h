#pragma once

#include "platform/handpose/CpuKernels.h"

// The kernels on 16-float vectors (CpuKernelsAvx512.cpp) behind the two sets
// that have them: AVX-512's zmm registers, and the same code on pairs of
// AVX2 registers. The other kernels of those sets, and the depthwise
// convolution's windows over the padding, are the AVX2 ones.
namespace CpuKernels::Wide {

constexpr bool isWide(Isa isa)
{
    return isa == Isa::avx512 || isa == Isa::avx512OnAvx2;
}

// The matrix product on one of the two sets, as `matrixProduct` describes it
// (x86-64 only).
void product(Isa isa, int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e, float *c,
             size_t ldc, Segments seg);

// A run of `positions` neighbouring output positions of one row (in the
// table below), whose windows lie wholly inside the input's columns: the
// input row the windows start at (y0), the first window's column (x0), the
// tap rows [ky0, ky1) that lie inside the input, and where the run's outputs
// go.
using DepthwiseRun = void (*)(const Window &w, const float *in, const float *weights, const float *bias,
                              const Epilogue &e, int y0, int x0, int ky0, int ky1, float *out);

// The run kernels of one kernel width and stride, by the number of positions
// (1…8).
struct DepthwiseRuns
{
    DepthwiseRun of[9];
};

// The run kernels of one of the two sets for a kernel 3 or 5 wide with
// stride 1 or 2; none for others.
const DepthwiseRuns *depthwiseRuns(Isa isa, int kernel, int stride);

} // namespace CpuKernels::Wide
