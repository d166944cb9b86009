#pragma once

#include "platform/handpose/CpuKernels.h"

// The kernels on 16-float vectors (CpuKernelsAvx512.cpp) behind the two sets
// that have them: AVX-512's zmm registers, and the same code on pairs of
// AVX2 registers. The other kernels of those sets are the AVX2 ones.
namespace CpuKernels::Wide {

constexpr bool isWide(Isa isa)
{
    return isa == Isa::avx512 || isa == Isa::avx512OnAvx2;
}

// The matrix product on one of the two sets, as `matrixProduct` describes it
// (x86-64 only).
void product(Isa isa, int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e, float *c,
             size_t ldc, Segments seg);

} // namespace CpuKernels::Wide
