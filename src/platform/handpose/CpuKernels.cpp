#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/CpuKernelsWide.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANI_HAS_AVX2_KERNELS 1
#include <immintrin.h>
#define AVX2_FMA __attribute__((target("avx2,fma")))
#else
#define KORVANI_HAS_AVX2_KERNELS 0
#endif

namespace CpuKernels {

namespace {

constexpr int panel = PackedMatrix::panel;

inline float finish(float v, const Epilogue &e, int channel)
{
    v = std::min(std::max(v, e.lo), e.hi);
    if (e.slopes && v < 0)
        v *= e.slopes[channel];
    return v;
}

// The range [first, last) of kernel taps whose input index
// `origin + tap × dilation` lies in [0, size).
inline void taps(int origin, int dilation, int kernel, int size, int &first, int &last)
{
    first = 0;
    while (first < kernel && origin + first * dilation < 0)
        ++first;
    last = kernel;
    while (last > first && origin + (last - 1) * dilation >= size)
        --last;
}

// The output columns [first, end) whose windows lie wholly inside the input's
// columns, each window row in one piece (none with a dilation).
inline void insideColumns(const Window &w, int &first, int &end)
{
    first = end = 0;
    if (w.dilationW != 1)
        return;
    first = std::min(w.outW, (w.padLeft + w.strideW - 1) / w.strideW);
    const int lastStart = w.width - w.kernelW + w.padLeft; // the last window's start, counted from the padding
    end = lastStart < 0 ? first : std::max(first, std::min(w.outW, lastStart / w.strideW + 1));
}

// How many columns of input and padding the windows of a row span.
int copiedWidth(const Window &w)
{
    return (w.outW - 1) * w.strideW + (w.kernelW - 1) * w.dilationW + 1;
}

// Whether the depthwise windows (of a width the run kernels take) are
// computed from a copy of the input rows between zero columns: with stride
// 1 where a sixth or more of a row's windows lie over the padding, as on
// small maps, so that long runs of positions pay for the copy. With stride 2
// there are too few sums per copied value for that.
bool copiesWholeRows(const Window &w)
{
    if ((w.kernelW != 3 && w.kernelW != 5) || w.dilationW != 1 || w.strideW != 1)
        return false;
    int first, end;
    insideColumns(w, first, end);
    return (w.outW - (end - first)) * 6 >= w.outW;
}

// The input rows [lo, hi) that the output rows [first, first + count) read.
void inputRows(const Window &w, int first, int count, int &lo, int &hi)
{
    lo = std::clamp(first * w.strideH - w.padTop, 0, w.height);
    hi = std::clamp((first + count - 1) * w.strideH - w.padTop + (w.kernelH - 1) * w.dilationH + 1, lo, w.height);
}

// The output rows [firstRow, firstRow + rowCount) from a copy of the input
// rows they read, between zero columns where the windows lie over the
// padding, so that every window lies inside the copy: a few rows at a time,
// as many as `scratch` holds the input rows of, each band handed to
// `inside(copy, top, count, out)` with the window of the copy. False when
// the scratch cannot hold the input rows of every single row.
template <typename Inside>
bool depthwiseCopied(const Window &w, const float *in, int firstRow, int rowCount, float *out,
                     std::span<float> scratch, Inside inside)
{
    const size_t ch = size_t(w.channels);
    Window copy = w;
    copy.width = copiedWidth(w);
    copy.padLeft = 0;
    const int before = std::min(w.padLeft, copy.width); // zero columns before the input's
    const int inputColumns = std::clamp(copy.width - before, 0, w.width); // the input columns the windows read
    const size_t copiedRow = size_t(copy.width) * ch;
    const auto rowsFit = [&](int first, int count) {
        int lo, hi;
        inputRows(w, first, count, lo, hi);
        return size_t(hi - lo) * copiedRow <= scratch.size();
    };
    if (size_t(std::min(w.height, (w.kernelH - 1) * w.dilationH + 1)) * copiedRow > scratch.size())
        return false;
    for (int top = firstRow; top < firstRow + rowCount;) {
        int count = 1;
        while (top + count < firstRow + rowCount && rowsFit(top, count + 1))
            ++count;
        int lo, hi;
        inputRows(w, top, count, lo, hi);
        for (int y = lo; y < hi; ++y) {
            float *to = scratch.data() + size_t(y - lo) * copiedRow;
            std::fill_n(to, size_t(before) * ch, 0.0f);
            std::memcpy(to + size_t(before) * ch, in + size_t(y) * size_t(w.width) * ch,
                        size_t(inputColumns) * ch * sizeof(float));
            std::fill(to + size_t(before + inputColumns) * ch, to + copiedRow, 0.0f);
        }
        copy.height = hi - lo;
        copy.padTop = w.padTop + lo;
        inside(copy, scratch.data(), top, count, out + size_t(top - firstRow) * w.outW * ch);
        top += count;
    }
    return true;
}

// ---- portable --------------------------------------------------------------
//
// Written on vectors of four floats that the compiler maps to the
// processor's own (SSE2 on any x86-64, which has no FMA and half of AVX2's
// width): the sums stay in registers across the depth, and each loaded value
// serves several sums.

typedef float Vec4 __attribute__((vector_size(16)));

inline Vec4 load4(const float *p)
{
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float *p, Vec4 v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Vec4 splat4(float x)
{
    return Vec4{x, x, x, x};
}

// `finish` on four channels; `slopes` points at the first one's, or is null.
// Comparisons are false for a NaN, which thus passes through.
inline Vec4 finish4(Vec4 v, Vec4 lo, Vec4 hi, const float *slopes)
{
    v = v < lo ? lo : v;
    v = v > hi ? hi : v;
    if (slopes)
        v = v < Vec4{} ? v * load4(slopes) : v;
    return v;
}

// `rows` rows of a times the first 4 × `vectors` columns of a panel (`cols`
// of them real): 3 rows of a whole panel or 6 of half a one make twelve sums,
// which with the broadcast value and a product fill SSE2's 16 registers; the
// weights are read from memory by the multiplications.
template <int rows, int vectors>
void tilePortable(int k, Segments seg, const float *a, size_t lda, const float *w, const float *bias,
                  const Epilogue &e, const float *slopes, float *c, size_t ldc, int cols)
{
    constexpr int width = 4 * vectors;
    Vec4 sum[rows][vectors];
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r)
#pragma GCC unroll 4
        for (int j = 0; j < vectors; ++j)
            sum[r][j] = load4(bias + 4 * j);
    const float *row[rows];
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r)
        row[r] = a + size_t(r) * lda;
    const int length = k / seg.count;
    for (int s = 0; s < seg.count; ++s) {
        for (int kk = 0; kk < length; ++kk, w += panel) {
#pragma GCC unroll 6
            for (int r = 0; r < rows; ++r) {
                const Vec4 v = splat4(row[r][kk]);
#pragma GCC unroll 4
                for (int j = 0; j < vectors; ++j)
                    sum[r][j] += v * load4(w + 4 * j);
            }
        }
#pragma GCC unroll 6
        for (int r = 0; r < rows; ++r)
            row[r] += seg.stride;
    }
    float slopeCopy[width] = {};
    if (slopes && cols < width) {
        std::memcpy(slopeCopy, slopes, size_t(cols) * sizeof(float));
        slopes = slopeCopy;
    }
    const Vec4 min = splat4(e.lo), max = splat4(e.hi);
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r) {
        float *out = c + size_t(r) * ldc;
        float part[width];
        float *to = cols == width ? out : part;
#pragma GCC unroll 4
        for (int j = 0; j < vectors; ++j)
            store4(to + 4 * j, finish4(sum[r][j], min, max, slopes ? slopes + 4 * j : nullptr));
        if (cols < width)
            for (int j = 0; j < cols; ++j)
                out[j] = part[j];
    }
}

// Rows [i, i + count) (up to 6) of a times panel p.
void panelRowsPortable(int i, int count, int p, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e,
                       float *c, size_t ldc, Segments seg)
{
    const float *w = b.values.data() + size_t(p) * size_t(b.k) * panel;
    const float *bias = b.bias.data() + size_t(p) * panel;
    const float *slopes = e.slopes ? e.slopes + size_t(p) * panel : nullptr;
    const int cols = std::min(panel, b.n - p * panel);
    // A panel of 8 columns or fewer takes twice the rows at a time.
    const bool half = cols <= 8;
    for (const int end = i + count; i < end;) {
        const float *rows = a + size_t(i) * lda;
        float *out = c + size_t(i) * ldc + size_t(p) * panel;
        const int n = std::min(half ? 6 : 3, end - i);
        switch (half ? n + 3 : n) {
        case 9: tilePortable<6, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 8: tilePortable<5, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 7: tilePortable<4, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 6: tilePortable<3, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 5: tilePortable<2, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 4: tilePortable<1, 2>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 3: tilePortable<3, 4>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 2: tilePortable<2, 4>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        default: tilePortable<1, 4>(b.k, seg, rows, lda, w, bias, e, slopes, out, ldc, cols); break;
        }
        i += n;
    }
}

void productPortable(int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e, float *c,
                     size_t ldc, Segments seg)
{
    // Six rows of a at a time pass every panel of a group whose weights
    // stay in the second-level cache, so that a is read once a group.
    const int panels = (b.n + panel - 1) / panel;
    const int groupPanels = std::max(1, int((128 * 1024 / sizeof(float)) / (size_t(std::max(b.k, 1)) * panel)));
    for (int p0 = 0; p0 < panels; p0 += groupPanels)
        for (int i = 0; i < m; i += 6)
            for (int p = p0; p < std::min(panels, p0 + groupPanels); ++p)
                panelRowsPortable(i, std::min(6, m - i), p, a, lda, b, e, c, ldc, seg);
}

// One output position of a depthwise convolution with one output per input
// channel, over the taps [ky0, ky1) × [kx0, kx1): eight channels at a time,
// then four, then one.
void depthwisePositionPortable(const Window &w, const float *in, const float *weights, const float *bias,
                               const Epilogue &e, int y0, int x0, int ky0, int ky1, int kx0, int kx1, float *o)
{
    const int ch = w.channels;
    const Vec4 min = splat4(e.lo), max = splat4(e.hi);
    const auto at = [&](int ky, int kx) { // the offset of a tap's input from channel 0
        return (size_t(y0 + ky * w.dilationH) * size_t(w.width) + size_t(x0 + kx * w.dilationW)) * size_t(ch);
    };
    int c = 0;
    for (; c + 8 <= ch; c += 8) {
        Vec4 s0 = load4(bias + c), s1 = load4(bias + c + 4);
        for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx) {
                const float *x = in + at(ky, kx) + c;
                const float *f = weights + size_t(ky * w.kernelW + kx) * size_t(ch) + size_t(c);
                s0 += load4(x) * load4(f);
                s1 += load4(x + 4) * load4(f + 4);
            }
        store4(o + c, finish4(s0, min, max, e.slopes ? e.slopes + c : nullptr));
        store4(o + c + 4, finish4(s1, min, max, e.slopes ? e.slopes + c + 4 : nullptr));
    }
    for (; c + 4 <= ch; c += 4) {
        Vec4 s = load4(bias + c);
        for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx)
                s += load4(in + at(ky, kx) + c) * load4(weights + size_t(ky * w.kernelW + kx) * size_t(ch) + size_t(c));
        store4(o + c, finish4(s, min, max, e.slopes ? e.slopes + c : nullptr));
    }
    for (; c < ch; ++c) {
        float s = bias[c];
        for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx)
                s += in[at(ky, kx) + size_t(c)] * weights[size_t(ky * w.kernelW + kx) * size_t(ch) + size_t(c)];
        o[c] = finish(s, e, c);
    }
}

// `positions` (4 or 8) neighbouring output positions of a row whose windows
// lie wholly inside the input's columns, for a kernel `kernel` wide with
// stride `stride`, four channels at a time: each tap row's weights are loaded
// once and each input column once for every position whose window holds it.
template <int kernel, int stride, int positions>
void depthwiseRunPortable(const Window &w, const float *in, const float *weights, const float *bias,
                          const Epilogue &e, int y0, int x0, int ky0, int ky1, float *o)
{
    constexpr int columns = (positions - 1) * stride + kernel;
    const int ch = w.channels;
    const Vec4 min = splat4(e.lo), max = splat4(e.hi);
    int c = 0;
    for (; c + 4 <= ch; c += 4) {
        Vec4 s[positions];
        const Vec4 b = load4(bias + c);
#pragma GCC unroll 8
        for (int p = 0; p < positions; ++p)
            s[p] = b;
        for (int ky = ky0; ky < ky1; ++ky) {
            const float *x = in + (size_t(y0 + ky * w.dilationH) * size_t(w.width) + size_t(x0)) * size_t(ch) + c;
            const float *f = weights + size_t(ky * w.kernelW) * size_t(ch) + size_t(c);
            Vec4 tap[kernel];
#pragma GCC unroll 8
            for (int kx = 0; kx < kernel; ++kx)
                tap[kx] = load4(f + size_t(kx) * size_t(ch));
#pragma GCC unroll 32
            for (int j = 0; j < columns; ++j) {
                const Vec4 v = load4(x + size_t(j) * size_t(ch));
#pragma GCC unroll 8
                for (int kx = 0; kx < kernel; ++kx)
                    if (j >= kx && (j - kx) % stride == 0 && (j - kx) / stride < positions)
                        s[(j - kx) / stride] += v * tap[kx];
            }
        }
#pragma GCC unroll 8
        for (int p = 0; p < positions; ++p)
            store4(o + size_t(p) * size_t(ch) + size_t(c), finish4(s[p], min, max, e.slopes ? e.slopes + c : nullptr));
    }
    // The last channels, position by position.
    if (c < ch)
        for (int p = 0; p < positions; ++p) {
            float *to = o + size_t(p) * size_t(ch);
            const int x = x0 + p * stride;
            for (int cc = c; cc < ch; ++cc) {
                float sum = bias[cc];
                for (int ky = ky0; ky < ky1; ++ky)
                    for (int kx = 0; kx < kernel; ++kx)
                        sum += in[(size_t(y0 + ky * w.dilationH) * size_t(w.width) + size_t(x + kx)) * size_t(ch)
                                  + size_t(cc)]
                             * weights[size_t(ky * w.kernelW + kx) * size_t(ch) + size_t(cc)];
                to[cc] = finish(sum, e, cc);
            }
        }
}

using DepthwiseRunPortable = void (*)(const Window &, const float *, const float *, const float *, const Epilogue &,
                                      int, int, int, int, float *);

// The run kernels of eight and four positions for a window, where there are.
struct PortableRuns
{
    DepthwiseRunPortable eight = nullptr, four = nullptr;
};

template <int kernel, int stride>
constexpr PortableRuns portableRuns = {depthwiseRunPortable<kernel, stride, 8>, depthwiseRunPortable<kernel, stride, 4>};

PortableRuns portableRunsFor(const Window &w)
{
    if (w.dilationW != 1 || (w.strideW != 1 && w.strideW != 2) || (w.kernelW != 3 && w.kernelW != 5))
        return {};
    if (w.kernelW == 3)
        return w.strideW == 1 ? portableRuns<3, 1> : portableRuns<3, 2>;
    return w.strideW == 1 ? portableRuns<5, 1> : portableRuns<5, 2>;
}

void depthwisePortable(const Window &w, int multiplier, const float *in, const float *weights, const float *bias,
                       const Epilogue &e, int firstRow, int rowCount, float *out, std::span<float> scratch)
{
    const int outChannels = w.channels * multiplier;
    const PortableRuns runs = multiplier == 1 ? portableRunsFor(w) : PortableRuns{};
    // On small maps every window from a copy of the rows between zero columns.
    const auto inside = [&](const Window &copy, const float *rows, int top, int count, float *to) {
        depthwisePortable(copy, 1, rows, weights, bias, e, top, count, to, {});
    };
    if (runs.four && copiesWholeRows(w) && depthwiseCopied(w, in, firstRow, rowCount, out, scratch, inside))
        return;
    int inFirst, inEnd;
    insideColumns(w, inFirst, inEnd);
    for (int oy = firstRow; oy < firstRow + rowCount; ++oy) {
        int ky0, ky1;
        const int y0 = oy * w.strideH - w.padTop;
        taps(y0, w.dilationH, w.kernelH, w.height, ky0, ky1);
        float *row = out + size_t(oy - firstRow) * size_t(w.outW) * size_t(outChannels);
        for (int ox = 0; ox < w.outW;) {
            const int x0 = ox * w.strideW - w.padLeft;
            float *o = row + size_t(ox) * size_t(outChannels);
            if (runs.four && ox >= inFirst && ox + 4 <= inEnd) {
                const bool eight = ox + 8 <= inEnd;
                (eight ? runs.eight : runs.four)(w, in, weights, bias, e, y0, x0, ky0, ky1, o);
                ox += eight ? 8 : 4;
                continue;
            }
            int kx0, kx1;
            taps(x0, w.dilationW, w.kernelW, w.width, kx0, kx1);
            if (multiplier == 1) {
                depthwisePositionPortable(w, in, weights, bias, e, y0, x0, ky0, ky1, kx0, kx1, o);
                ++ox;
                continue;
            }
            // Several outputs per input channel: the sums gather in the output.
            std::copy(bias, bias + outChannels, o);
            for (int ky = ky0; ky < ky1; ++ky)
                for (int kx = kx0; kx < kx1; ++kx) {
                    const float *x =
                        in + (size_t(y0 + ky * w.dilationH) * w.width + size_t(x0 + kx * w.dilationW)) * w.channels;
                    const float *f = weights + size_t(ky * w.kernelW + kx) * outChannels;
                    for (int ch = 0; ch < outChannels; ++ch)
                        o[ch] += x[ch / multiplier] * f[ch];
                }
            for (int ch = 0; ch < outChannels; ++ch)
                o[ch] = finish(o[ch], e, ch);
            ++ox;
        }
    }
}

// ---- AVX2 and FMA ----------------------------------------------------------

#if KORVANI_HAS_AVX2_KERNELS

// Clamped with the bounds first: max_ps and min_ps return their second
// operand when either is not a number, so a NaN passes through as it does in
// the portable code.
AVX2_FMA inline __m256 clamp8(__m256 v, __m256 lo, __m256 hi)
{
    return _mm256_min_ps(hi, _mm256_max_ps(lo, v));
}

AVX2_FMA inline __m256 finish8(__m256 v, __m256 lo, __m256 hi, const float *slopes)
{
    v = clamp8(v, lo, hi);
    if (slopes) {
        const __m256 scaled = _mm256_mul_ps(v, _mm256_loadu_ps(slopes));
        v = _mm256_blendv_ps(v, scaled, _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ));
    }
    return v;
}

// `rows` (1…6) rows of a times one panel of 16 columns: 12 accumulators, two
// panel vectors and one broadcast, all in the 16 vector registers. With
// `prefetch`, each step also asks the second-level cache for the next line
// from `ahead` (weights a later group of panels reads), so that a tile
// fetches as many lines as its own panel has.
template <int rows, bool prefetch>
AVX2_FMA void tileAvx2(int k, Segments seg, const float *a, size_t lda, const float *w, const float *bias,
                       const Epilogue &e, const float *slopes, float *c, size_t ldc, int cols, const float *ahead)
{
    __m256 lo[rows], hi[rows];
    const __m256 bias0 = _mm256_loadu_ps(bias), bias1 = _mm256_loadu_ps(bias + 8);
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r) {
        lo[r] = bias0;
        hi[r] = bias1;
    }
    const float *row[rows];
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r)
        row[r] = a + size_t(r) * lda;
    const int length = k / seg.count;
    for (int s = 0; s < seg.count; ++s) {
        for (int kk = 0; kk < length; ++kk, w += panel) {
            if constexpr (prefetch) {
                _mm_prefetch(reinterpret_cast<const char *>(ahead), _MM_HINT_T1);
                ahead += panel;
            }
            const __m256 w0 = _mm256_loadu_ps(w), w1 = _mm256_loadu_ps(w + 8);
#pragma GCC unroll 6
            for (int r = 0; r < rows; ++r) {
                const __m256 v = _mm256_broadcast_ss(row[r] + kk);
                lo[r] = _mm256_fmadd_ps(v, w0, lo[r]);
                hi[r] = _mm256_fmadd_ps(v, w1, hi[r]);
            }
        }
#pragma GCC unroll 6
        for (int r = 0; r < rows; ++r)
            row[r] += seg.stride;
    }
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    if (cols == panel && !slopes) { // the common case, straight to the output
#pragma GCC unroll 6
        for (int r = 0; r < rows; ++r) {
            _mm256_storeu_ps(c + size_t(r) * ldc, clamp8(lo[r], min, max));
            _mm256_storeu_ps(c + size_t(r) * ldc + 8, clamp8(hi[r], min, max));
        }
        return;
    }
    float slopeCopy[panel] = {};
    if (slopes && cols < panel) {
        std::memcpy(slopeCopy, slopes, size_t(cols) * sizeof(float));
        slopes = slopeCopy;
    }
#pragma GCC unroll 6
    for (int r = 0; r < rows; ++r) {
        const __m256 v0 = finish8(lo[r], min, max, slopes);
        const __m256 v1 = finish8(hi[r], min, max, slopes ? slopes + 8 : nullptr);
        float *out = c + size_t(r) * ldc;
        if (cols == panel) {
            _mm256_storeu_ps(out, v0);
            _mm256_storeu_ps(out + 8, v1);
        } else {
            float part[panel];
            _mm256_storeu_ps(part, v0);
            _mm256_storeu_ps(part + 8, v1);
            std::memcpy(out, part, size_t(cols) * sizeof(float));
        }
    }
}

// `rows` (1…12) rows of a times a last panel with at most 8 columns: one
// accumulator a row, so no lanes are spent on columns that do not exist.
template <int rows>
AVX2_FMA void halfTileAvx2(int k, Segments seg, const float *a, size_t lda, const float *w, const float *bias,
                           const Epilogue &e, const float *slopes, float *c, size_t ldc, int cols)
{
    __m256 acc[rows];
    const __m256 bias0 = _mm256_loadu_ps(bias);
#pragma GCC unroll 12
    for (int r = 0; r < rows; ++r)
        acc[r] = bias0;
    const float *row[rows];
#pragma GCC unroll 12
    for (int r = 0; r < rows; ++r)
        row[r] = a + size_t(r) * lda;
    const int length = k / seg.count;
    for (int s = 0; s < seg.count; ++s) {
        for (int kk = 0; kk < length; ++kk, w += panel) {
            const __m256 w0 = _mm256_loadu_ps(w);
#pragma GCC unroll 12
            for (int r = 0; r < rows; ++r)
                acc[r] = _mm256_fmadd_ps(_mm256_broadcast_ss(row[r] + kk), w0, acc[r]);
        }
#pragma GCC unroll 12
        for (int r = 0; r < rows; ++r)
            row[r] += seg.stride;
    }
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    float slopeCopy[8] = {};
    if (slopes && cols < 8) {
        std::memcpy(slopeCopy, slopes, size_t(cols) * sizeof(float));
        slopes = slopeCopy;
    }
#pragma GCC unroll 12
    for (int r = 0; r < rows; ++r) {
        const __m256 v = finish8(acc[r], min, max, slopes);
        if (cols == 8) {
            _mm256_storeu_ps(c + size_t(r) * ldc, v);
            continue;
        }
        float part[8];
        _mm256_storeu_ps(part, v);
        std::memcpy(c + size_t(r) * ldc, part, size_t(cols) * sizeof(float));
    }
}

AVX2_FMA void halfPanelAvx2(int m, const float *a, size_t lda, const PackedMatrix &b, int p, const Epilogue &e,
                            float *c, size_t ldc, Segments seg)
{
    const float *w = b.values.data() + size_t(p) * size_t(b.k) * panel;
    const float *bias = b.bias.data() + size_t(p) * panel;
    const float *slopes = e.slopes ? e.slopes + size_t(p) * panel : nullptr;
    const int cols = b.n - p * panel;
    for (int i = 0; i < m;) {
        const int rows = m - i >= 12 ? 12 : m - i >= 6 ? 6 : m - i;
        const float *rowsA = a + size_t(i) * lda;
        float *out = c + size_t(i) * ldc + size_t(p) * panel;
        switch (rows) {
        case 12: halfTileAvx2<12>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 6: halfTileAvx2<6>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 5: halfTileAvx2<5>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 4: halfTileAvx2<4>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 3: halfTileAvx2<3>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        case 2: halfTileAvx2<2>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        default: halfTileAvx2<1>(b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols); break;
        }
        i += rows;
    }
}

// The tile for `rows` (1…6) rows.
template <bool prefetch>
AVX2_FMA void tileAvx2(int rows, int k, Segments seg, const float *a, size_t lda, const float *w, const float *bias,
                       const Epilogue &e, const float *slopes, float *c, size_t ldc, int cols, const float *ahead)
{
    switch (rows) {
    case 6: return tileAvx2<6, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    case 5: return tileAvx2<5, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    case 4: return tileAvx2<4, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    case 3: return tileAvx2<3, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    case 2: return tileAvx2<2, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    default: return tileAvx2<1, prefetch>(k, seg, a, lda, w, bias, e, slopes, c, ldc, cols, ahead);
    }
}

AVX2_FMA void productAvx2(int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &e, float *c,
                          size_t ldc, Segments seg)
{
    constexpr int rowsPerTile = 6;
    int panels = (b.n + panel - 1) / panel;
    // A last panel of 8 columns or fewer has a kernel of its own.
    if (b.n % panel != 0 && b.n % panel <= 8) {
        --panels;
        halfPanelAvx2(m, a, lda, b, panels, e, c, ldc, seg);
    }
    // Panels are taken in groups that stay in the second-level cache while
    // every row of a passes by. The first rows of a group fetch the next
    // group's weights into that cache, so that they are there in time, not
    // waited for line by line when the network's weights have left it.
    const int groupPanels = std::max(1, int((128 * 1024 / sizeof(float)) / (size_t(std::max(b.k, 1)) * panel)));
    const size_t panelFloats = size_t(b.k) * panel;
    for (int p0 = 0; p0 < panels; p0 += groupPanels) {
        const int p1 = std::min(panels, p0 + groupPanels);
        const int nextEnd = std::min(panels, p1 + groupPanels);
        for (int i = 0; i < m; i += rowsPerTile) {
            const int rows = std::min(rowsPerTile, m - i);
            const float *rowsA = a + size_t(i) * lda;
            for (int p = p0; p < p1; ++p) {
                const float *w = b.values.data() + size_t(p) * panelFloats;
                const float *bias = b.bias.data() + size_t(p) * panel;
                const float *slopes = e.slopes ? e.slopes + size_t(p) * panel : nullptr;
                float *out = c + size_t(i) * ldc + size_t(p) * panel;
                const int cols = std::min(panel, b.n - p * panel);
                if (i == 0 && p + groupPanels < nextEnd)
                    tileAvx2<true>(rows, b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols,
                                   w + size_t(groupPanels) * panelFloats);
                else
                    tileAvx2<false>(rows, b.k, seg, rowsA, lda, w, bias, e, slopes, out, ldc, cols, nullptr);
            }
        }
    }
}

// One output position of a depthwise convolution with one output per input
// channel, the channels from `firstChannel` on (the few left after the vector
// blocks of the callers), over the taps [ky0, ky1) × [kx0, kx1).
AVX2_FMA void depthwisePixelAvx2(const Window &w, const float *in, const float *weights, const float *bias,
                                 const Epilogue &e, int firstChannel, int y0, int x0, int ky0, int ky1, int kx0,
                                 int kx1, float *o)
{
    const int ch = w.channels;
    for (int c = firstChannel; c < ch; ++c) {
        float s = bias[c];
        for (int ky = ky0; ky < ky1; ++ky)
            for (int kx = kx0; kx < kx1; ++kx)
                s += in[(size_t(y0 + ky * w.dilationH) * w.width + size_t(x0 + kx * w.dilationW)) * ch + size_t(c)]
                   * weights[size_t(ky * w.kernelW + kx) * ch + size_t(c)];
        o[c] = finish(s, e, c);
    }
}

// Up to four neighbouring output positions (`n`) of a row, taps rows
// [ky0, ky1) and, for position p, taps columns [kx0[p], kx1[p]): each tap's
// weights are loaded once for all of them, and 16 channels at a time keep
// eight sums going (then 8 at a time, four sums). `edge` is false where all
// four windows lie wholly inside the input's columns, and the checks drop out.
template <bool edge>
AVX2_FMA void depthwiseFourAvx2(const Window &w, const float *in, const float *weights, const float *bias,
                                const Epilogue &e, int y0, int x0, int ky0, int ky1, int n, const int *kx0,
                                const int *kx1, float *o)
{
    const int ch = w.channels;
    const size_t step = size_t(w.strideW) * ch; // from one position's window to the next
    const size_t outStep = size_t(ch);
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    const int kxFirst = edge ? std::min({kx0[0], kx0[n - 1]}) : 0;
    const int kxLast = edge ? std::max({kx1[0], kx1[n - 1]}) : w.kernelW;
    // Whether position p reads tap column kx.
    const auto reads = [&](int p, int kx) { return !edge || (p < n && kx >= kx0[p] && kx < kx1[p]); };
    int c = 0;
    for (; c + 16 <= ch; c += 16) {
        __m256 s[4][2];
        const __m256 b0 = _mm256_loadu_ps(bias + c), b1 = _mm256_loadu_ps(bias + c + 8);
#pragma GCC unroll 4
        for (int p = 0; p < 4; ++p) {
            s[p][0] = b0;
            s[p][1] = b1;
        }
        for (int ky = ky0; ky < ky1; ++ky) {
            const float *x = in + (size_t(y0 + ky * w.dilationH) * w.width) * ch + c;
            const float *f = weights + size_t(ky * w.kernelW) * ch + c;
            for (int kx = kxFirst; kx < kxLast; ++kx) {
                const std::ptrdiff_t xp = std::ptrdiff_t(x0 + kx * w.dilationW) * ch;
                const __m256 f0 = _mm256_loadu_ps(f + size_t(kx) * ch), f1 = _mm256_loadu_ps(f + size_t(kx) * ch + 8);
#pragma GCC unroll 4
                for (int p = 0; p < 4; ++p) {
                    if (!reads(p, kx))
                        continue;
                    s[p][0] = _mm256_fmadd_ps(_mm256_loadu_ps(x + (xp + std::ptrdiff_t(p * step))), f0, s[p][0]);
                    s[p][1] = _mm256_fmadd_ps(_mm256_loadu_ps(x + (xp + std::ptrdiff_t(p * step) + 8)), f1, s[p][1]);
                }
            }
        }
#pragma GCC unroll 4
        for (int p = 0; p < 4; ++p) {
            if (edge && p >= n)
                continue;
            _mm256_storeu_ps(o + p * outStep + c, finish8(s[p][0], min, max, e.slopes ? e.slopes + c : nullptr));
            _mm256_storeu_ps(o + p * outStep + c + 8,
                             finish8(s[p][1], min, max, e.slopes ? e.slopes + c + 8 : nullptr));
        }
    }
    for (; c + 8 <= ch; c += 8) {
        __m256 s[4];
        const __m256 b0 = _mm256_loadu_ps(bias + c);
#pragma GCC unroll 4
        for (int p = 0; p < 4; ++p)
            s[p] = b0;
        for (int ky = ky0; ky < ky1; ++ky) {
            const float *x = in + (size_t(y0 + ky * w.dilationH) * w.width) * ch + c;
            const float *f = weights + size_t(ky * w.kernelW) * ch + c;
            for (int kx = kxFirst; kx < kxLast; ++kx) {
                const std::ptrdiff_t xp = std::ptrdiff_t(x0 + kx * w.dilationW) * ch;
                const __m256 f0 = _mm256_loadu_ps(f + size_t(kx) * ch);
#pragma GCC unroll 4
                for (int p = 0; p < 4; ++p)
                    if (reads(p, kx))
                        s[p] = _mm256_fmadd_ps(_mm256_loadu_ps(x + (xp + std::ptrdiff_t(p * step))), f0, s[p]);
            }
        }
#pragma GCC unroll 4
        for (int p = 0; p < 4; ++p)
            if (!edge || p < n)
                _mm256_storeu_ps(o + p * outStep + c, finish8(s[p], min, max, e.slopes ? e.slopes + c : nullptr));
    }
    // The last channels, position by position.
    if (c < ch)
        for (int p = 0; p < (edge ? n : 4); ++p)
            depthwisePixelAvx2(w, in, weights, bias, e, c, y0, x0 + p * w.strideW, ky0, ky1, edge ? kx0[p] : 0,
                               edge ? kx1[p] : w.kernelW, o + p * outStep);
}

// One tap row of a run of `positions` output positions: each input column of
// the row is loaded once and multiplied into every position whose window
// holds it.
template <int kernel, int stride, int positions>
AVX2_FMA __attribute__((always_inline)) inline void depthwiseRunRowAvx2(const float *x, const float *f, size_t ch,
                                                                       __m256 *s)
{
    constexpr int columns = (positions - 1) * stride + kernel;
    __m256 tap[kernel];
#pragma GCC unroll 8
    for (int kx = 0; kx < kernel; ++kx)
        tap[kx] = _mm256_loadu_ps(f + size_t(kx) * ch);
#pragma GCC unroll 64
    for (int j = 0; j < columns; ++j) {
        const __m256 v = _mm256_loadu_ps(x + size_t(j) * ch);
#pragma GCC unroll 8
        for (int kx = 0; kx < kernel; ++kx) {
            const int p = (j - kx) / stride;
            if (j >= kx && (j - kx) % stride == 0 && p < positions)
                s[p] = _mm256_fmadd_ps(v, tap[kx], s[p]);
        }
    }
}

// `positions` (1…8) neighbouring output positions of a row whose windows lie
// wholly inside the input's columns, for a kernel `kernel` wide with stride
// `stride`, eight channels at a time. A run of four or fewer keeps two sums
// a position (even and odd tap rows), so that enough multiply-adds are in
// flight. Channels beyond a multiple of 8 go position by position.
template <int kernel, int stride, int positions>
AVX2_FMA void depthwiseRunAvx2(const Window &w, const float *in, const float *weights, const float *bias,
                               const Epilogue &e, int y0, int x0, int ky0, int ky1, float *o)
{
    constexpr bool split = positions <= 4;
    const int ch = w.channels;
    const size_t rowStep = size_t(w.dilationH) * size_t(w.width) * size_t(ch);
    const size_t tapRowStep = size_t(w.kernelW) * size_t(ch);
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    int c = 0;
    for (; c + 8 <= ch; c += 8) {
        __m256 s[positions], t[positions];
        const __m256 b = _mm256_loadu_ps(bias + c);
#pragma GCC unroll 8
        for (int p = 0; p < positions; ++p) {
            s[p] = b;
            t[p] = _mm256_setzero_ps();
        }
        const float *x = in + (size_t(y0 + ky0 * w.dilationH) * w.width + size_t(x0)) * ch + c;
        const float *f = weights + size_t(ky0) * tapRowStep + c;
        int ky = ky0;
        if (split)
            for (; ky + 2 <= ky1; ky += 2, x += 2 * rowStep, f += 2 * tapRowStep) {
                depthwiseRunRowAvx2<kernel, stride, positions>(x, f, size_t(ch), s);
                depthwiseRunRowAvx2<kernel, stride, positions>(x + rowStep, f + tapRowStep, size_t(ch), t);
            }
        for (; ky < ky1; ++ky, x += rowStep, f += tapRowStep)
            depthwiseRunRowAvx2<kernel, stride, positions>(x, f, size_t(ch), s);
#pragma GCC unroll 8
        for (int p = 0; p < positions; ++p) {
            const __m256 sum = split ? _mm256_add_ps(s[p], t[p]) : s[p];
            _mm256_storeu_ps(o + size_t(p) * ch + c, finish8(sum, min, max, e.slopes ? e.slopes + c : nullptr));
        }
    }
    if (c < ch)
        for (int p = 0; p < positions; ++p)
            depthwisePixelAvx2(w, in, weights, bias, e, c, y0, x0 + p * stride, ky0, ky1, 0, kernel,
                               o + size_t(p) * ch);
}

using Wide::DepthwiseRuns;

template <int kernel, int stride>
constexpr DepthwiseRuns depthwiseRuns = {{nullptr, depthwiseRunAvx2<kernel, stride, 1>,
                                          depthwiseRunAvx2<kernel, stride, 2>, depthwiseRunAvx2<kernel, stride, 3>,
                                          depthwiseRunAvx2<kernel, stride, 4>, depthwiseRunAvx2<kernel, stride, 5>,
                                          depthwiseRunAvx2<kernel, stride, 6>, depthwiseRunAvx2<kernel, stride, 7>,
                                          depthwiseRunAvx2<kernel, stride, 8>}};

// The run kernels for this window, if there are any.
const DepthwiseRuns *depthwiseRunsFor(Isa isa, const Window &w)
{
    if (w.dilationW != 1 || (w.strideW != 1 && w.strideW != 2))
        return nullptr;
    if (Wide::isWide(isa))
        return Wide::depthwiseRuns(isa, w.kernelW, w.strideW);
    if (w.kernelW == 3)
        return w.strideW == 1 ? &depthwiseRuns<3, 1> : &depthwiseRuns<3, 2>;
    if (w.kernelW == 5)
        return w.strideW == 1 ? &depthwiseRuns<5, 1> : &depthwiseRuns<5, 2>;
    return nullptr;
}

// Calls `f(y0, ky0, ky1, row)` for each output row of [firstRow, firstRow +
// rowCount): the input row its windows start at, its tap rows [ky0, ky1)
// that lie inside the input, and where it goes in `out`, which holds just
// those rows.
template <typename Row>
void forEachOutputRow(const Window &w, int firstRow, int rowCount, float *out, Row f)
{
    for (int oy = firstRow; oy < firstRow + rowCount; ++oy) {
        int ky0, ky1;
        const int y0 = oy * w.strideH - w.padTop;
        taps(y0, w.dilationH, w.kernelH, w.height, ky0, ky1);
        f(y0, ky0, ky1, out + size_t(oy - firstRow) * w.outW * w.channels);
    }
}

// The output columns [first, end) of the rows [firstRow, firstRow + rowCount),
// all of whose windows lie inside the input's columns, in runs of eight
// positions and one shorter run.
AVX2_FMA void depthwiseInsideAvx2(const DepthwiseRuns &runs, const Window &w, const float *in, const float *weights,
                                  const float *bias, const Epilogue &e, int firstRow, int rowCount, int first,
                                  int end, float *out)
{
    forEachOutputRow(w, firstRow, rowCount, out, [&](int y0, int ky0, int ky1, float *row) {
        for (int ox = first; ox < end;) {
            const int n = std::min(8, end - ox);
            runs.of[n](w, in, weights, bias, e, y0, ox * w.strideW - w.padLeft, ky0, ky1,
                       row + size_t(ox) * w.channels);
            ox += n;
        }
    });
}

// The output columns [first, end) of the rows [firstRow, firstRow + rowCount),
// up to four positions at a time with each position's taps counted out:
// for windows over the padding, and for kernels without runs.
AVX2_FMA void depthwiseBorderAvx2(const Window &w, const float *in, const float *weights, const float *bias,
                                  const Epilogue &e, int firstRow, int rowCount, int first, int end, float *out)
{
    forEachOutputRow(w, firstRow, rowCount, out, [&](int y0, int ky0, int ky1, float *row) {
        for (int ox = first; ox < end;) {
            const int n = std::min(4, end - ox);
            const int x0 = ox * w.strideW - w.padLeft;
            int kx0[4] = {0, 0, 0, 0}, kx1[4] = {0, 0, 0, 0};
            bool inside = n == 4;
            for (int p = 0; p < n; ++p) {
                taps(x0 + p * w.strideW, w.dilationW, w.kernelW, w.width, kx0[p], kx1[p]);
                inside = inside && kx0[p] == 0 && kx1[p] == w.kernelW;
            }
            if (inside)
                depthwiseFourAvx2<false>(w, in, weights, bias, e, y0, x0, ky0, ky1, 4, kx0, kx1,
                                         row + size_t(ox) * w.channels);
            else
                depthwiseFourAvx2<true>(w, in, weights, bias, e, y0, x0, ky0, ky1, n, kx0, kx1,
                                        row + size_t(ox) * w.channels);
            ox += n;
        }
    });
}

AVX2_FMA void depthwiseAvx2(Isa isa, const Window &w, const float *in, const float *weights, const float *bias,
                            const Epilogue &e, int firstRow, int rowCount, float *out, std::span<float> scratch)
{
    const DepthwiseRuns *runs = depthwiseRunsFor(isa, w);
    if (!runs)
        return depthwiseBorderAvx2(w, in, weights, bias, e, firstRow, rowCount, 0, w.outW, out);
    // On small maps every window from a copy of the rows between zero columns.
    const auto inside = [&](const Window &copy, const float *rows, int top, int count, float *to) {
        depthwiseInsideAvx2(*runs, copy, rows, weights, bias, e, top, count, 0, w.outW, to);
    };
    if (copiesWholeRows(w) && depthwiseCopied(w, in, firstRow, rowCount, out, scratch, inside))
        return;
    // Runs of eight positions inside the input's columns, starting after a
    // border group of four where that costs no run; the rest on the border
    // path. At stride 2 a row with a single run is faster on the border path
    // alone.
    int inFirst, inEnd;
    insideColumns(w, inFirst, inEnd);
    const int rounded = std::min(inEnd, (inFirst + 3) / 4 * 4);
    const int first = (inEnd - rounded) / 8 >= (inEnd - inFirst) / 8 ? rounded : inFirst;
    const int count = (inEnd - first) / 8;
    const int end = first + (count >= (w.strideW == 1 ? 1 : 2) ? count : 0) * 8;
    depthwiseBorderAvx2(w, in, weights, bias, e, firstRow, rowCount, 0, first, out);
    depthwiseInsideAvx2(*runs, w, in, weights, bias, e, firstRow, rowCount, first, end, out);
    depthwiseBorderAvx2(w, in, weights, bias, e, firstRow, rowCount, end, w.outW, out);
}

AVX2_FMA void maxPoolAvx2(const Window &w, const float *in, const Epilogue &e, float *out)
{
    const int ch = w.channels;
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    for (int oy = 0; oy < w.outH; ++oy) {
        int ky0, ky1;
        const int y0 = oy * w.strideH - w.padTop;
        taps(y0, w.dilationH, w.kernelH, w.height, ky0, ky1);
        for (int ox = 0; ox < w.outW; ++ox, out += ch) {
            int kx0, kx1;
            const int x0 = ox * w.strideW - w.padLeft;
            taps(x0, w.dilationW, w.kernelW, w.width, kx0, kx1);
            int c = 0;
            for (; c + 8 <= ch; c += 8) {
                __m256 best = _mm256_set1_ps(-__builtin_huge_valf());
                for (int ky = ky0; ky < ky1; ++ky)
                    for (int kx = kx0; kx < kx1; ++kx)
                        best = _mm256_max_ps(best, _mm256_loadu_ps(in + (size_t(y0 + ky * w.dilationH) * w.width
                                                                         + size_t(x0 + kx * w.dilationW))
                                                                                * ch
                                                                            + c));
                _mm256_storeu_ps(out + c, finish8(best, min, max, e.slopes ? e.slopes + c : nullptr));
            }
            for (; c < ch; ++c) {
                float best = -__builtin_huge_valf();
                for (int ky = ky0; ky < ky1; ++ky)
                    for (int kx = kx0; kx < kx1; ++kx)
                        best = std::max(best, in[(size_t(y0 + ky * w.dilationH) * w.width
                                                  + size_t(x0 + kx * w.dilationW))
                                                     * ch
                                                 + c]);
                out[c] = finish(best, e, c);
            }
        }
    }
}

AVX2_FMA void sumAvx2(size_t positions, int channels, const float *a, const float *b, const Epilogue &e, float *out)
{
    const __m256 min = _mm256_set1_ps(e.lo), max = _mm256_set1_ps(e.hi);
    for (size_t i = 0; i < positions; ++i) {
        int c = 0;
        for (; c + 8 <= channels; c += 8) {
            __m256 v = _mm256_loadu_ps(a + c);
            if (b)
                v = _mm256_add_ps(v, _mm256_loadu_ps(b + c));
            _mm256_storeu_ps(out + c, finish8(v, min, max, e.slopes ? e.slopes + c : nullptr));
        }
        for (; c < channels; ++c)
            out[c] = finish(a[c] + (b ? b[c] : 0.0f), e, c);
        a += channels;
        b = b ? b + channels : nullptr;
        out += channels;
    }
}

#endif

} // namespace

bool runs(Isa isa)
{
#if KORVANI_HAS_AVX2_KERNELS
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f");
    switch (isa) {
    case Isa::portable: return true;
    case Isa::avx2:
    case Isa::avx512OnAvx2: return avx2;
    case Isa::avx512: return avx512;
    }
#endif
    return isa == Isa::portable;
}

const char *name(Isa isa)
{
    switch (isa) {
    case Isa::portable: return "portable";
    case Isa::avx2: return "AVX2 + FMA";
    case Isa::avx512: return "AVX-512F matrix product and depthwise runs, AVX2 + FMA elsewhere";
    case Isa::avx512OnAvx2: return "the AVX-512 code on AVX2 registers";
    }
    return "?";
}

Isa bestIsa()
{
    return runs(Isa::avx512) ? Isa::avx512 : runs(Isa::avx2) ? Isa::avx2 : Isa::portable;
}

PackedMatrix pack(const float *filters, int n, int k, const float *bias)
{
    PackedMatrix b;
    b.n = n;
    b.k = k;
    const int panels = (n + panel - 1) / panel;
    b.values.assign(size_t(panels) * size_t(k) * panel, 0.0f);
    b.bias.assign(size_t(panels) * panel, 0.0f);
    for (int j = 0; j < n; ++j) {
        const int p = j / panel, lane = j % panel;
        for (int kk = 0; kk < k; ++kk)
            b.values[(size_t(p) * size_t(k) + size_t(kk)) * panel + size_t(lane)] = filters[size_t(j) * size_t(k) + kk];
        if (bias)
            b.bias[size_t(j)] = bias[j];
    }
    return b;
}

bool matrixProduct(Isa isa, int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &epilogue,
                   float *c, size_t ldc, Segments segments)
{
    if (segments.count < 1 || b.k % segments.count != 0)
        return false;
#if KORVANI_HAS_AVX2_KERNELS
    if (Wide::isWide(isa)) {
        Wide::product(isa, m, a, lda, b, epilogue, c, ldc, segments);
        return true;
    }
    if (isa == Isa::avx2) {
        productAvx2(m, a, lda, b, epilogue, c, ldc, segments);
        return true;
    }
#endif
    (void)isa;
    productPortable(m, a, lda, b, epilogue, c, ldc, segments);
    return true;
}

bool convolution(Isa isa, const Window &w, const float *in, const PackedMatrix &b, const Epilogue &epilogue,
                 float *scratch, int scratchPositions, float *out)
{
    if (scratchPositions < 1)
        return false;
    const size_t channels = size_t(w.channels);
    int inFirst, inEnd;
    insideColumns(w, inFirst, inEnd);
    // Positions over the padding are gathered, in runs of consecutive ones.
    int runFirst = 0, runCount = 0;
    const auto flush = [&] {
        if (runCount == 0)
            return;
        gatherWindows(w, in, runFirst, runCount, scratch);
        matrixProduct(isa, runCount, scratch, size_t(b.k), b, epilogue, out + size_t(runFirst) * size_t(b.n),
                      size_t(b.n));
        runCount = 0;
    };
    const auto gather = [&](int first, int count) {
        for (; count > 0; ++first, --count) {
            if (runCount == scratchPositions || (runCount > 0 && runFirst + runCount != first))
                flush();
            if (runCount == 0)
                runFirst = first;
            ++runCount;
        }
    };
    for (int oy = 0; oy < w.outH; ++oy) {
        const int iy0 = oy * w.strideH - w.padTop;
        const bool rowsInside = iy0 >= 0 && iy0 + (w.kernelH - 1) * w.dilationH < w.height;
        const int position = oy * w.outW;
        if (!rowsInside || inFirst == inEnd) {
            gather(position, w.outW);
            continue;
        }
        gather(position, inFirst);
        // The inside windows straight from the input: position after
        // position lies strideW pixels on, each window row `kernelH` pieces
        // apart.
        const float *first = in + (size_t(iy0) * size_t(w.width) + size_t(inFirst * w.strideW - w.padLeft)) * channels;
        matrixProduct(isa, inEnd - inFirst, first, size_t(w.strideW) * channels, b, epilogue,
                      out + size_t(position + inFirst) * size_t(b.n), size_t(b.n),
                      {w.kernelH, size_t(w.dilationH) * size_t(w.width) * channels});
        gather(position + inEnd, w.outW - inEnd);
    }
    flush();
    return true;
}

Padded padded(int size, int kernel, int stride, int dilation, bool same)
{
    const int reach = (kernel - 1) * dilation + 1;
    if (!same)
        return {0, (size - reach) / stride + 1};
    const int out = (size + stride - 1) / stride;
    const int total = std::max(0, (out - 1) * stride + reach - size);
    return {total / 2, out};
}

size_t depthwiseScratch(const Window &w, int rowCount)
{
    const int rows = std::min(w.height, (std::max(rowCount, 1) - 1) * w.strideH + (w.kernelH - 1) * w.dilationH + 1);
    if (!copiesWholeRows(w))
        return 0;
    return size_t(std::max(rows, 0)) * size_t(copiedWidth(w)) * size_t(w.channels);
}

void depthwise(Isa isa, const Window &w, int multiplier, const float *in, const float *weights, const float *bias,
               const Epilogue &epilogue, int firstRow, int rowCount, float *out, std::span<float> scratch)
{
    const std::vector<float> zeros(bias ? 0 : size_t(w.channels) * size_t(multiplier), 0.0f);
    if (!bias)
        bias = zeros.data();
#if KORVANI_HAS_AVX2_KERNELS
    if (usesAvx2(isa) && multiplier == 1)
        return depthwiseAvx2(isa, w, in, weights, bias, epilogue, firstRow, rowCount, out, scratch);
#endif
    (void)isa;
    depthwisePortable(w, multiplier, in, weights, bias, epilogue, firstRow, rowCount, out, scratch);
}

void sum(Isa isa, size_t positions, int channels, const float *a, const float *b, const Epilogue &epilogue,
         float *out)
{
#if KORVANI_HAS_AVX2_KERNELS
    if (usesAvx2(isa))
        return sumAvx2(positions, channels, a, b, epilogue, out);
#endif
    (void)isa;
    const Vec4 min = splat4(epilogue.lo), max = splat4(epilogue.hi);
    for (size_t i = 0; i < positions; ++i) {
        int c = 0;
        for (; c + 4 <= channels; c += 4) {
            Vec4 v = load4(a + c);
            if (b)
                v += load4(b + c);
            store4(out + c, finish4(v, min, max, epilogue.slopes ? epilogue.slopes + c : nullptr));
        }
        for (; c < channels; ++c)
            out[c] = finish(a[c] + (b ? b[c] : 0.0f), epilogue, c);
        a += channels;
        b = b ? b + channels : nullptr;
        out += channels;
    }
}

void gatherWindows(const Window &w, const float *in, int first, int count, float *rows)
{
    // Copies n floats; a few are copied inline, as a call would cost more.
    const auto copy = [](const float *from, size_t n, float *to) {
        if (n < 16)
            for (size_t i = 0; i < n; ++i)
                to[i] = from[i];
        else
            std::memcpy(to, from, n * sizeof(float));
    };
    const size_t channels = size_t(w.channels);
    for (int position = first; position < first + count; ++position) {
        const int oy = position / w.outW, ox = position % w.outW;
        const int ix0 = ox * w.strideW - w.padLeft;
        const bool wholeRow = w.dilationW == 1 && ix0 >= 0 && ix0 + w.kernelW <= w.width;
        for (int ky = 0; ky < w.kernelH; ++ky) {
            const int iy = oy * w.strideH - w.padTop + ky * w.dilationH;
            if (iy < 0 || iy >= w.height) { // a row of padding
                std::fill_n(rows, size_t(w.kernelW) * channels, 0.0f);
                rows += size_t(w.kernelW) * channels;
                continue;
            }
            const float *line = in + size_t(iy) * size_t(w.width) * channels;
            if (wholeRow) { // the window's row lies in one piece
                copy(line + size_t(ix0) * channels, size_t(w.kernelW) * channels, rows);
                rows += size_t(w.kernelW) * channels;
                continue;
            }
            for (int kx = 0; kx < w.kernelW; ++kx, rows += channels) {
                const int ix = ix0 + kx * w.dilationW;
                if (ix < 0 || ix >= w.width)
                    std::fill_n(rows, channels, 0.0f);
                else
                    copy(line + size_t(ix) * channels, channels, rows);
            }
        }
    }
}

void maxPool(Isa isa, const Window &w, const float *in, const Epilogue &epilogue, float *out)
{
#if KORVANI_HAS_AVX2_KERNELS
    if (usesAvx2(isa))
        return maxPoolAvx2(w, in, epilogue, out);
#endif
    (void)isa;
    // The maximum gathers in the output.
    for (int oy = 0; oy < w.outH; ++oy) {
        int ky0, ky1;
        taps(oy * w.strideH - w.padTop, w.dilationH, w.kernelH, w.height, ky0, ky1);
        for (int ox = 0; ox < w.outW; ++ox) {
            int kx0, kx1;
            taps(ox * w.strideW - w.padLeft, w.dilationW, w.kernelW, w.width, kx0, kx1);
            float *o = out + (size_t(oy) * w.outW + ox) * w.channels;
            std::fill_n(o, w.channels, -__builtin_huge_valf());
            for (int ky = ky0; ky < ky1; ++ky)
                for (int kx = kx0; kx < kx1; ++kx) {
                    const int iy = oy * w.strideH - w.padTop + ky * w.dilationH;
                    const int ix = ox * w.strideW - w.padLeft + kx * w.dilationW;
                    const float *x = in + (size_t(iy) * w.width + ix) * w.channels;
                    for (int c = 0; c < w.channels; ++c)
                        o[c] = std::max(o[c], x[c]);
                }
            for (int c = 0; c < w.channels; ++c)
                o[c] = finish(o[c], epilogue, c);
        }
    }
}

} // namespace CpuKernels
