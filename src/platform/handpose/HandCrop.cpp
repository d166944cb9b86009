#include "platform/handpose/HandCrop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANI_HAS_AVX2_CROP 1
#include <immintrin.h>
#define CROP_AVX2 __attribute__((target("avx2,fma")))
#else
#define KORVANI_HAS_AVX2_CROP 0
#endif

namespace HandCrop {

namespace {

// Where output pixel (i, j) samples the frame: (ax·i + bx·j + cx,
// ay·i + by·j + cy) in source pixels, addressed by their centres.
struct Mapping
{
    double ax, bx, cx, ay, by, cy;
};

Mapping mappingOf(const FrameView &frame, const HandRegion &region, int width, int height)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;
    // Output pixel (i, j) samples the region at its centre ((i + 0.5) / width
    // across); source pixels are addressed by their centres, half a pixel in
    // from the frame's edge.
    const double s = std::sin(region.rotation), c = std::cos(region.rotation);
    const double ox = 0.5 / width - 0.5, oy = 0.5 / height - 0.5;
    Mapping m;
    m.ax = c * regionW / width;
    m.bx = -s * regionH / height;
    m.cx = region.cx * frame.width - 0.5 + c * regionW * ox - s * regionH * oy;
    m.ay = s * regionW / width;
    m.by = c * regionH / height;
    m.cy = region.cy * frame.height - 0.5 + s * regionW * ox + c * regionH * oy;
    return m;
}

// How a frame's pixels are read: `read` gives three channels of a pixel
// inside the frame, in which taps are blended (a tap outside a black border
// adds nothing, so nothing must stand for black); `rgb` turns a blend into
// the network's R, G, B in 0…1.
struct BgraPixels
{
    const FrameView &frame;
    void read(long x, long y, float *bgr) const
    {
        const uint8_t *p = frame.data + size_t(y) * size_t(frame.bytesPerRow) + size_t(x) * 4;
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }
    static void rgb(const float *bgr, float *out)
    {
        out[0] = bgr[2] / 255.0f;
        out[1] = bgr[1] / 255.0f;
        out[2] = bgr[0] / 255.0f;
    }
};

// YUYV is blended as luma and chroma less black's, in which the colour
// conversion is linear: one conversion per output pixel instead of four.
struct YuyvPixels
{
    const FrameView &frame;
    void read(long x, long y, float *yuv) const
    {
        const uint8_t *pair = frame.data + size_t(y) * size_t(frame.bytesPerRow) + size_t(x & ~1L) * 2; // Y0 U Y1 V
        yuv[0] = float(pair[(x & 1) * 2]) - 16;
        yuv[1] = float(pair[1]) - 128;
        yuv[2] = float(pair[3]) - 128;
    }
    static void rgb(const float *yuv, float *out)
    {
        constexpr YuvToBgra m{};
        constexpr float k = 1.0f / 256;
        const float c = m.luma * k * yuv[0];
        const auto unit = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
        out[0] = unit(c + m.redFromV * k * yuv[2]);
        out[1] = unit(c + m.greenFromU * k * yuv[1] + m.greenFromV * k * yuv[2]);
        out[2] = unit(c + m.blueFromU * k * yuv[1]);
    }
};

template <typename Pixels>
void sample(const FrameView &frame, const Mapping &m, int width, int height, Border border, const Pixels &pixels,
            float *rgb)
{
    const auto [ax, bx, cx, ay, by, cy] = m;

    const bool repeat = border == Border::repeat;
    // Reads a tap; false for one outside the frame with a black border.
    const auto tap = [&](long x, long y, float *bgr) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
            if (!repeat)
                return false;
            x = std::clamp<long>(x, 0, frame.width - 1);
            y = std::clamp<long>(y, 0, frame.height - 1);
        }
        pixels.read(x, y, bgr);
        return true;
    };

    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const double sx = ax * i + bx * j + cx, sy = ay * i + by * j + cy;
            // Far outside the frame (or not a number): no pixel to read.
            if (!(std::abs(sx) < 1e9 && std::abs(sy) < 1e9)) {
                rgb[0] = rgb[1] = rgb[2] = 0;
                rgb += 3;
                continue;
            }
            // floor() by truncation: the library call costs more than the rest.
            long x0 = long(sx), y0 = long(sy);
            x0 -= sx < double(x0);
            y0 -= sy < double(y0);
            const double fx0 = double(x0), fy0 = double(y0);
            const float wx = float(sx - fx0), wy = float(sy - fy0);
            const float weights[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
            float sum[3] = {0, 0, 0};
            float taps[4][3];
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < frame.width && y0 + 1 < frame.height) {
                // All four taps inside: the common case, read directly.
                pixels.read(x0, y0, taps[0]);
                pixels.read(x0 + 1, y0, taps[1]);
                pixels.read(x0, y0 + 1, taps[2]);
                pixels.read(x0 + 1, y0 + 1, taps[3]);
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] = weights[0] * taps[0][ch] + weights[1] * taps[1][ch] + weights[2] * taps[2][ch]
                            + weights[3] * taps[3][ch];
            } else {
                const bool inside[4] = {tap(x0, y0, taps[0]), tap(x0 + 1, y0, taps[1]), tap(x0, y0 + 1, taps[2]),
                                        tap(x0 + 1, y0 + 1, taps[3])};
                for (int k = 0; k < 4; ++k)
                    if (inside[k])
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += weights[k] * taps[k][ch];
            }
            Pixels::rgb(sum, rgb);
            rgb += 3;
        }
    }
}

#if KORVANI_HAS_AVX2_CROP

// Source positions of four output pixels: their floor as integers, the rest
// as floats, and whether they are near enough to address (not, like the
// portable code's, beyond a billion pixels or not a number).
struct Quarter
{
    __m128i x, y;
    __m128 fx, fy;
    __m256d near;
};

CROP_AVX2 inline Quarter quarterAt(__m256d sx, __m256d sy)
{
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    const __m256d far = _mm256_set1_pd(1e9);
    Quarter q;
    q.near = _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(sx, absMask), far, _CMP_LT_OQ),
                           _mm256_cmp_pd(_mm256_and_pd(sy, absMask), far, _CMP_LT_OQ));
    sx = _mm256_and_pd(sx, q.near);
    sy = _mm256_and_pd(sy, q.near);
    const __m256d x0 = _mm256_floor_pd(sx), y0 = _mm256_floor_pd(sy);
    q.x = _mm256_cvtpd_epi32(x0);
    q.y = _mm256_cvtpd_epi32(y0);
    q.fx = _mm256_cvtpd_ps(_mm256_sub_pd(sx, x0));
    q.fy = _mm256_cvtpd_ps(_mm256_sub_pd(sy, y0));
    return q;
}

// All ones where 0 ≤ v ≤ last.
CROP_AVX2 inline __m256i within(__m256i v, __m256i last)
{
    return _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), v),
                               _mm256_cmpgt_epi32(_mm256_add_epi32(last, _mm256_set1_epi32(1)), v));
}

CROP_AVX2 inline __m256i clampTo(__m256i v, __m256i last)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), last);
}

// Eight pixels' pairs of neighbouring taps, 8 bytes each from `at[·] + delta`,
// as the first taps and the second taps.
CROP_AVX2 inline void loadPairs(const uint8_t *data, const int *at, int delta, __m256i &first, __m256i &second)
{
    const auto pair = [&](int k) { return reinterpret_cast<const double *>(data + at[k] + delta); };
    const auto half = [&](int k) {
        return _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(pair(k)))),
                            pair(k + 1));
    };
    const __m256 a = _mm256_castpd_ps(_mm256_insertf128_pd(_mm256_castpd128_pd256(half(0)), half(4), 1));
    const __m256 b = _mm256_castpd_ps(_mm256_insertf128_pd(_mm256_castpd128_pd256(half(2)), half(6), 1));
    first = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Adds a tap's three channels, weighted, to `sum`: B, G, R of a BGRA pixel,
// or luma and chroma less black's of a Y0 U Y1 V group, whose luma lies
// `lumaShift` bits up (0 or 16).
template <bool yuyv>
CROP_AVX2 inline void accumulate(__m256i tap, __m256i lumaShift, __m256 weight, __m256 *sum)
{
    const __m256i byteMask = _mm256_set1_epi32(0xff);
    __m256i channel[3];
    if (yuyv) {
        channel[0] = _mm256_sub_epi32(_mm256_and_si256(_mm256_srlv_epi32(tap, lumaShift), byteMask),
                                      _mm256_set1_epi32(16));
        channel[1] = _mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(tap, 8), byteMask), _mm256_set1_epi32(128));
        channel[2] = _mm256_sub_epi32(_mm256_srli_epi32(tap, 24), _mm256_set1_epi32(128));
    } else {
        channel[0] = _mm256_and_si256(tap, byteMask);
        channel[1] = _mm256_and_si256(_mm256_srli_epi32(tap, 8), byteMask);
        channel[2] = _mm256_and_si256(_mm256_srli_epi32(tap, 16), byteMask);
    }
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch)
        sum[ch] = _mm256_fmadd_ps(weight, _mm256_cvtepi32_ps(channel[ch]), sum[ch]);
}

// A YUYV blend's channel as a value in 0…1.
CROP_AVX2 inline __m256 unitOf(__m256 v)
{
    return _mm256_mul_ps(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)),
                         _mm256_set1_ps(1.0f / 255));
}

// Stores eight pixels' R, G, B interleaved, as the network reads them.
CROP_AVX2 inline void storeTriples(__m256 r, __m256 g, __m256 b, float *out)
{
    // Which pixel each place of the three vectors takes, and from which channel.
    const __m256i pick[3] = {_mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2), _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5),
                             _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)};
    const __m256i red[3] = {_mm256_setr_epi32(-1, 0, 0, -1, 0, 0, -1, 0), _mm256_setr_epi32(0, -1, 0, 0, -1, 0, 0, -1),
                            _mm256_setr_epi32(0, 0, -1, 0, 0, -1, 0, 0)};
    const __m256i blue[3] = {_mm256_setr_epi32(0, 0, -1, 0, 0, -1, 0, 0), _mm256_setr_epi32(-1, 0, 0, -1, 0, 0, -1, 0),
                             _mm256_setr_epi32(0, -1, 0, 0, -1, 0, 0, -1)};
#pragma GCC unroll 3
    for (int v = 0; v < 3; ++v) {
        const __m256 pr = _mm256_permutevar8x32_ps(r, pick[v]), pg = _mm256_permutevar8x32_ps(g, pick[v]);
        const __m256 pb = _mm256_permutevar8x32_ps(b, pick[v]);
        _mm256_storeu_ps(out + 8 * v, _mm256_blendv_ps(_mm256_blendv_ps(pg, pb, _mm256_castsi256_ps(blue[v])), pr,
                                                       _mm256_castsi256_ps(red[v])));
    }
}

// Eight output pixels at a time. Where all eight have their four taps inside
// the frame (most of a crop), each pixel's two taps of a row are read as one
// 8-byte pair. Elsewhere each tap is gathered at its position clamped into
// the frame, so nothing outside the frame is ever read; a tap outside a black
// border then gets no weight, and a pixel too far out to address gets none at
// all, as in the portable code.
template <bool yuyv>
CROP_AVX2 void sampleAvx2(const FrameView &frame, const Mapping &m, int width, int height, Border border, float *rgb)
{
    const bool black = border == Border::black;
    const __m256d ax = _mm256_set1_pd(m.ax), ay = _mm256_set1_pd(m.ay), four = _mm256_set1_pd(4);
    const __m256i one = _mm256_set1_epi32(1), lumaHigh = _mm256_set1_epi32(16);
    const __m256i lastX = _mm256_set1_epi32(frame.width - 1), lastY = _mm256_set1_epi32(frame.height - 1);
    // The last column whose pair of taps is one 8-byte read: a YUYV pair may
    // span two groups of two pixels.
    const __m256i lastPairX = _mm256_set1_epi32(frame.width - (yuyv ? 4 : 2));
    const __m256i lastPairY = _mm256_set1_epi32(frame.height - 2);
    const __m256i bytesPerRow = _mm256_set1_epi32(frame.bytesPerRow);
    const __m256i evenLanes = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m256 unit = _mm256_set1_ps(1.0f), scale = _mm256_set1_ps(1.0f / 255);
    constexpr YuvToBgra yuv{};
    constexpr float k = 1.0f / 256;
    const __m256 luma = _mm256_set1_ps(yuv.luma * k), redFromV = _mm256_set1_ps(yuv.redFromV * k);
    const __m256 greenFromU = _mm256_set1_ps(yuv.greenFromU * k), greenFromV = _mm256_set1_ps(yuv.greenFromV * k);
    const __m256 blueFromU = _mm256_set1_ps(yuv.blueFromU * k);
    const auto *base = reinterpret_cast<const int *>(frame.data);

    const int groups = (width + 7) / 8;
    for (int j = 0; j < height; ++j) {
        const __m256d rowX = _mm256_set1_pd(m.bx * j + m.cx), rowY = _mm256_set1_pd(m.by * j + m.cy);
        __m256d column = _mm256_setr_pd(0, 1, 2, 3);
        for (int g = 0; g < groups; ++g) {
            const Quarter lo = quarterAt(_mm256_fmadd_pd(ax, column, rowX), _mm256_fmadd_pd(ay, column, rowY));
            column = _mm256_add_pd(column, four);
            const Quarter hi = quarterAt(_mm256_fmadd_pd(ax, column, rowX), _mm256_fmadd_pd(ay, column, rowY));
            column = _mm256_add_pd(column, four);

            const __m256i x0 = _mm256_set_m128i(hi.x, lo.x), y0 = _mm256_set_m128i(hi.y, lo.y);
            const __m256 wx = _mm256_set_m128(hi.fx, lo.fx), wy = _mm256_set_m128(hi.fy, lo.fy);
            const __m256i near = _mm256_permute2x128_si256(
                _mm256_permutevar8x32_epi32(_mm256_castpd_si256(lo.near), evenLanes),
                _mm256_permutevar8x32_epi32(_mm256_castpd_si256(hi.near), evenLanes), 0x20);
            __m256 w[4] = {_mm256_mul_ps(_mm256_sub_ps(unit, wx), _mm256_sub_ps(unit, wy)),
                           _mm256_mul_ps(wx, _mm256_sub_ps(unit, wy)), _mm256_mul_ps(_mm256_sub_ps(unit, wx), wy),
                           _mm256_mul_ps(wx, wy)};
            __m256 sum[3] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};

            const __m256i inside =
                _mm256_and_si256(near, _mm256_and_si256(within(x0, lastPairX), within(y0, lastPairY)));
            if (_mm256_movemask_ps(_mm256_castsi256_ps(inside)) == 0xff) {
                const __m256i col = yuyv ? _mm256_slli_epi32(_mm256_andnot_si256(one, x0), 1) : _mm256_slli_epi32(x0, 2);
                alignas(32) int at[8];
                _mm256_store_si256(reinterpret_cast<__m256i *>(at),
                                   _mm256_add_epi32(_mm256_mullo_epi32(y0, bytesPerRow), col));
                // In YUYV the second tap of an odd column is the next group's Y0.
                const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(x0, one), one);
                const __m256i firstShift = _mm256_and_si256(odd, lumaHigh);
                const __m256i secondShift = _mm256_andnot_si256(odd, lumaHigh);
                for (int row = 0; row < 2; ++row) {
                    __m256i first, second;
                    loadPairs(frame.data, at, row * frame.bytesPerRow, first, second);
                    if (yuyv)
                        second = _mm256_castps_si256(_mm256_blendv_ps(
                            _mm256_castsi256_ps(first), _mm256_castsi256_ps(second), _mm256_castsi256_ps(odd)));
                    accumulate<yuyv>(first, firstShift, w[2 * row], sum);
                    accumulate<yuyv>(second, secondShift, w[2 * row + 1], sum);
                }
            } else {
                // The taps' columns and rows, clamped into the frame.
                const __m256i x1 = _mm256_add_epi32(x0, one), y1 = _mm256_add_epi32(y0, one);
                const __m256i cx0 = clampTo(x0, lastX), cx1 = clampTo(x1, lastX);
                const __m256i row0 = _mm256_mullo_epi32(clampTo(y0, lastY), bytesPerRow);
                const __m256i row1 = _mm256_mullo_epi32(clampTo(y1, lastY), bytesPerRow);
                const __m256i col0 =
                    yuyv ? _mm256_slli_epi32(_mm256_andnot_si256(one, cx0), 1) : _mm256_slli_epi32(cx0, 2);
                const __m256i col1 =
                    yuyv ? _mm256_slli_epi32(_mm256_andnot_si256(one, cx1), 1) : _mm256_slli_epi32(cx1, 2);
                bool blank = false;
                if (black) {
                    const __m256i inX0 = within(x0, lastX), inX1 = within(x1, lastX);
                    const __m256i inY0 = within(y0, lastY), inY1 = within(y1, lastY);
                    // Eight pixels wholly in the border (the letterbox's bands) stay black.
                    const __m256i any = _mm256_and_si256(_mm256_or_si256(inX0, inX1), _mm256_or_si256(inY0, inY1));
                    blank = _mm256_testz_si256(any, near);
                    w[0] = _mm256_and_ps(w[0], _mm256_castsi256_ps(_mm256_and_si256(inX0, inY0)));
                    w[1] = _mm256_and_ps(w[1], _mm256_castsi256_ps(_mm256_and_si256(inX1, inY0)));
                    w[2] = _mm256_and_ps(w[2], _mm256_castsi256_ps(_mm256_and_si256(inX0, inY1)));
                    w[3] = _mm256_and_ps(w[3], _mm256_castsi256_ps(_mm256_and_si256(inX1, inY1)));
                }
                if (!blank) {
                    const __m256i offsets[4] = {_mm256_add_epi32(row0, col0), _mm256_add_epi32(row0, col1),
                                                _mm256_add_epi32(row1, col0), _mm256_add_epi32(row1, col1)};
                    // Y0 U Y1 V: the tap's luma is Y1 in an odd column.
                    const __m256i shifts[2] = {_mm256_slli_epi32(_mm256_and_si256(cx0, one), 4),
                                               _mm256_slli_epi32(_mm256_and_si256(cx1, one), 4)};
#pragma GCC unroll 4
                    for (int t = 0; t < 4; ++t)
                        accumulate<yuyv>(_mm256_i32gather_epi32(base, offsets[t], 1), shifts[t & 1],
                                         _mm256_and_ps(w[t], _mm256_castsi256_ps(near)), sum);
                }
            }

            __m256 r, gr, b;
            if (yuyv) {
                const __m256 c = _mm256_mul_ps(luma, sum[0]);
                r = unitOf(_mm256_fmadd_ps(redFromV, sum[2], c));
                gr = unitOf(_mm256_fmadd_ps(greenFromV, sum[2], _mm256_fmadd_ps(greenFromU, sum[1], c)));
                b = unitOf(_mm256_fmadd_ps(blueFromU, sum[1], c));
            } else {
                r = _mm256_mul_ps(sum[2], scale);
                gr = _mm256_mul_ps(sum[1], scale);
                b = _mm256_mul_ps(sum[0], scale);
            }
            const int count = std::min(8, width - g * 8);
            if (count == 8) {
                storeTriples(r, gr, b, rgb);
            } else {
                float triples[24];
                storeTriples(r, gr, b, triples);
                std::memcpy(rgb, triples, size_t(count) * 3 * sizeof(float));
            }
            rgb += size_t(count) * 3;
        }
    }
}

#endif

} // namespace

std::vector<float> image(const FrameView &frame, const HandRegion &region, int width, int height, Border border)
{
    return image(CpuKernels::bestIsa(), frame, region, width, height, border);
}

std::vector<float> image(CpuKernels::Isa isa, const FrameView &frame, const HandRegion &region, int width, int height,
                         Border border)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<float> out(size_t(width) * height * 3);
    if (!image(isa, frame, region, width, height, border, out))
        return {};
    return out;
}

bool image(CpuKernels::Isa isa, const FrameView &frame, const HandRegion &region, int width, int height, Border border,
           std::span<float> out)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;
    if (!std::isfinite(region.cx + region.cy + regionW + regionH + region.rotation) || regionW <= 0 || regionH <= 0
        || width <= 0 || height <= 0 || out.size() != size_t(width) * height * 3)
        return false;
    const Mapping m = mappingOf(frame, region, width, height);
    const bool yuyv = frame.layout == FrameView::Layout::yuyv;
#if KORVANI_HAS_AVX2_CROP
    // The gathers address the frame with 32-bit byte offsets.
    if (CpuKernels::usesAvx2(isa) && int64_t(frame.height) * frame.bytesPerRow <= INT_MAX) {
        if (yuyv)
            sampleAvx2<true>(frame, m, width, height, border, out.data());
        else
            sampleAvx2<false>(frame, m, width, height, border, out.data());
        return true;
    }
#endif
    if (yuyv)
        sample(frame, m, width, height, border, YuyvPixels{frame}, out.data());
    else
        sample(frame, m, width, height, border, BgraPixels{frame}, out.data());
    return true;
}

} // namespace HandCrop
