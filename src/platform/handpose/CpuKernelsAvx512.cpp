#include "platform/handpose/CpuKernelsWide.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <algorithm>
#include <cstring>
#include <immintrin.h>

// GCC 12's _mm512_max_ps and _mm512_min_ps start from a deliberately
// undefined register, which its own analysis then reports.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace CpuKernels::Wide {

namespace {

// Sixteen lanes in one zmm register; the tails are masked, so that nothing
// beyond them is read or written.
struct Zmm
{
#define ZMM_OP __attribute__((target("avx512f,avx2,fma"), always_inline)) static inline
    using Reg = __m512;
    static __mmask16 first(int n) { return __mmask16((1u << n) - 1); }
    ZMM_OP Reg load(const float *p) { return _mm512_loadu_ps(p); }
    ZMM_OP Reg loadPart(const float *p, int n) { return _mm512_maskz_loadu_ps(first(n), p); }
    ZMM_OP Reg broadcast(const float *p) { return _mm512_set1_ps(*p); }
    ZMM_OP Reg set1(float v) { return _mm512_set1_ps(v); }
    ZMM_OP Reg fma(Reg a, Reg b, Reg c) { return _mm512_fmadd_ps(a, b, c); }
    ZMM_OP Reg add(Reg a, Reg b) { return _mm512_add_ps(a, b); }
    // The bounds first: where v is NaN, max and min return their second
    // operand, so NaN passes through.
    ZMM_OP Reg clamp(Reg v, Reg lo, Reg hi) { return _mm512_min_ps(hi, _mm512_max_ps(lo, v)); }
    ZMM_OP Reg prelu(Reg v, Reg slopes)
    {
        return _mm512_mask_mul_ps(v, _mm512_cmp_ps_mask(v, _mm512_setzero_ps(), _CMP_LT_OQ), v, slopes);
    }
    ZMM_OP void store(float *p, Reg v) { _mm512_storeu_ps(p, v); }
    ZMM_OP void storePart(float *p, Reg v, int n) { _mm512_mask_storeu_ps(p, first(n), v); }
#undef ZMM_OP
};

// Sixteen lanes as two ymm registers: the wide kernels' logic on any
// processor with AVX2, where the tests check it.
struct YmmPair
{
#define YMM_OP __attribute__((target("avx2,fma"), always_inline)) static inline
    struct Reg
    {
        __m256 lo, hi;
    };
    YMM_OP Reg load(const float *p) { return {_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8)}; }
    YMM_OP Reg loadPart(const float *p, int n)
    {
        float part[16] = {};
        std::memcpy(part, p, size_t(n) * sizeof(float));
        return load(part);
    }
    YMM_OP Reg broadcast(const float *p)
    {
        const __m256 v = _mm256_broadcast_ss(p);
        return {v, v};
    }
    YMM_OP Reg set1(float v) { return {_mm256_set1_ps(v), _mm256_set1_ps(v)}; }
    YMM_OP Reg fma(Reg a, Reg b, Reg c)
    {
        return {_mm256_fmadd_ps(a.lo, b.lo, c.lo), _mm256_fmadd_ps(a.hi, b.hi, c.hi)};
    }
    YMM_OP Reg add(Reg a, Reg b) { return {_mm256_add_ps(a.lo, b.lo), _mm256_add_ps(a.hi, b.hi)}; }
    YMM_OP __m256 clamp8(__m256 v, __m256 lo, __m256 hi) { return _mm256_min_ps(hi, _mm256_max_ps(lo, v)); }
    YMM_OP Reg clamp(Reg v, Reg lo, Reg hi) { return {clamp8(v.lo, lo.lo, hi.lo), clamp8(v.hi, lo.hi, hi.hi)}; }
    YMM_OP __m256 prelu8(__m256 v, __m256 slopes)
    {
        return _mm256_blendv_ps(v, _mm256_mul_ps(v, slopes), _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ));
    }
    YMM_OP Reg prelu(Reg v, Reg slopes) { return {prelu8(v.lo, slopes.lo), prelu8(v.hi, slopes.hi)}; }
    YMM_OP void store(float *p, Reg v)
    {
        _mm256_storeu_ps(p, v.lo);
        _mm256_storeu_ps(p + 8, v.hi);
    }
    YMM_OP void storePart(float *p, Reg v, int n)
    {
        float part[16];
        store(part, v);
        std::memcpy(p, part, size_t(n) * sizeof(float));
    }
#undef YMM_OP
};

#define WIDE_PRAGMA(text) _Pragma(#text)

// Unrolled, so that the sums live in registers.
namespace OnZmm {
using V = Zmm;
#define WIDE_TARGET __attribute__((target("avx512f,avx2,fma")))
#define WIDE_UNROLL(n) WIDE_PRAGMA(GCC unroll n)
#include "platform/handpose/CpuKernelsWide.inc"
#undef WIDE_UNROLL
#undef WIDE_TARGET
} // namespace OnZmm

// Rolled: the same steps in the same order, in a fraction of the code (the
// twin's sums would not fit in registers anyway).
namespace OnYmmPair {
using V = YmmPair;
#define WIDE_TARGET __attribute__((target("avx2,fma")))
#define WIDE_UNROLL(n) WIDE_PRAGMA(GCC unroll 1)
#include "platform/handpose/CpuKernelsWide.inc"
#undef WIDE_UNROLL
#undef WIDE_TARGET
} // namespace OnYmmPair

} // namespace

void product(Isa isa, int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e, float *c,
             size_t ldc, Segments seg)
{
    if (isa == Isa::avx512)
        OnZmm::product(m, a, lda, b, e, c, ldc, seg);
    else
        OnYmmPair::product(m, a, lda, b, e, c, ldc, seg);
}

const DepthwiseRuns *depthwiseRuns(Isa isa, int kernel, int stride)
{
    return isa == Isa::avx512 ? OnZmm::depthwiseRuns(kernel, stride) : OnYmmPair::depthwiseRuns(kernel, stride);
}

} // namespace CpuKernels::Wide

#endif
