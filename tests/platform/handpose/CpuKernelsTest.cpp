#include "RandomValues.h"

#include "platform/handpose/CpuKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace CpuKernels;

// The kernel sets this processor runs: the portable one always, the AVX-512
// code on AVX2 registers wherever AVX2 runs, and on zmm registers where
// AVX-512 runs.
std::vector<Isa> isas()
{
    std::vector<Isa> all;
    for (const Isa isa : {Isa::portable, Isa::avx2, Isa::avx512OnAvx2, Isa::avx512})
        if (runs(isa))
            all.push_back(isa);
    return all;
}

// The window of a square kernel with TensorFlow's padding.
Window squareWindow(int height, int width, int channels, int kernel, int stride, int dilation, bool same)
{
    Window w;
    w.height = height;
    w.width = width;
    w.channels = channels;
    w.kernelH = w.kernelW = kernel;
    w.strideH = w.strideW = stride;
    w.dilationH = w.dilationW = dilation;
    const Padded rows = padded(height, kernel, stride, dilation, same);
    const Padded cols = padded(width, kernel, stride, dilation, same);
    w.padTop = rows.before;
    w.padLeft = cols.before;
    w.outH = rows.out;
    w.outW = cols.out;
    return w;
}

// Row and column counts around the kernels' tile sizes (6 and 12 rows, panels
// of 16 and 8 columns), depths from 1, with and without a clamp and slopes;
// the output's padding columns must stay untouched. The deepest rows make
// the panels come in several groups, each fetching the next one's weights.
TEST(CpuKernels, matrixProductMatchesThePlainSumForEveryTileShape)
{
    const float untouched = 1234.5f;
    for (const Isa isa : isas())
        for (const int m : {1, 5, 6, 7, 12, 13, 25})
            for (const int n : {1, 7, 8, 15, 16, 17, 24, 40, 72})
                for (const int k : {1, 3, 27, 600})
                    for (const bool fused : {false, true}) {
                        const std::vector<float> a = randomValues(size_t(m) * (k + 2), 1);
                        const std::vector<float> w = randomValues(size_t(n) * k, 2);
                        const std::vector<float> bias = randomValues(size_t(n), 3);
                        std::vector<float> slopes = randomValues(size_t(n + 16), 4);
                        Epilogue e;
                        if (fused)
                            e = {-0.5f, 0.75f, slopes.data()};
                        const PackedMatrix b = pack(w.data(), n, k, bias.data());
                        const size_t lda = size_t(k) + 2, ldc = size_t(n) + 3;
                        std::vector<float> c(size_t(m) * ldc, untouched);
                        matrixProduct(isa, m, a.data(), lda, b, e, c.data(), ldc);
                        for (int i = 0; i < m; ++i) {
                            for (int j = 0; j < n; ++j) {
                                float sum = bias[size_t(j)], magnitude = 0;
                                for (int kk = 0; kk < k; ++kk) {
                                    const float term =
                                        a[size_t(i) * lda + size_t(kk)] * w[size_t(j) * size_t(k) + size_t(kk)];
                                    sum += term;
                                    magnitude += std::abs(term);
                                }
                                sum = std::min(std::max(sum, e.lo), e.hi);
                                if (fused && sum < 0)
                                    sum *= slopes[size_t(j)];
                                // Rounding grows with the depth: fused and
                                // separate multiply-adds differ by that much.
                                ASSERT_NEAR(c[size_t(i) * ldc + size_t(j)], sum, 1e-5 + 2e-6 * magnitude)
                                    << "isa " << int(isa) << " m " << m << " n " << n << " k " << k << " at " << i
                                    << "," << j;
                            }
                            for (size_t j = size_t(n); j < ldc; ++j)
                                ASSERT_EQ(c[size_t(i) * ldc + j], untouched) << "m " << m << " n " << n;
                        }
                    }
}

// The zmm code and its twin on AVX2 registers do the same operations in the
// same order, so they must agree bit for bit: the matrix product on every
// tile shape, with a clamp and slopes, and with rows read in pieces as a
// convolution reads its windows; the depthwise runs with channels that fill
// no vector. Where AVX-512 is missing only the twin runs, in the other tests.
TEST(CpuKernels, theAvx512CodeComputesBitForBitWhatItsTwinOnAvx2Computes)
{
    if (!runs(Isa::avx512))
        GTEST_SKIP() << "this processor has no AVX-512";
    struct Depthwise
    {
        int height, width, channels, kernel, stride;
    };
    for (const Depthwise &t : {Depthwise{14, 14, 40, 5, 1}, Depthwise{9, 30, 24, 3, 2}, Depthwise{6, 27, 48, 3, 1},
                               Depthwise{11, 40, 7, 5, 2}}) {
        const Window w = squareWindow(t.height, t.width, t.channels, t.kernel, t.stride, 1, true);
        const std::vector<float> in = randomValues(size_t(t.height) * t.width * t.channels, 5);
        const std::vector<float> f = randomValues(size_t(t.kernel) * t.kernel * t.channels, 6);
        const std::vector<float> bias = randomValues(size_t(t.channels), 7);
        const std::vector<float> slopes = randomValues(size_t(t.channels), 8);
        const Epilogue e{-0.5f, 0.75f, slopes.data()};
        std::vector<float> scratch(depthwiseScratch(w, w.outH));
        std::vector<float> zmm(size_t(w.outH) * w.outW * t.channels), twin(zmm.size());
        depthwise(Isa::avx512, w, 1, in.data(), f.data(), bias.data(), e, 0, w.outH, zmm.data(), scratch);
        depthwise(Isa::avx512OnAvx2, w, 1, in.data(), f.data(), bias.data(), e, 0, w.outH, twin.data(), scratch);
        ASSERT_EQ(zmm, twin) << "depthwise " << t.height << "x" << t.width << "x" << t.channels << " kernel "
                             << t.kernel << " stride " << t.stride;
    }
    for (const int m : {1, 11, 12, 13, 30})
        for (const int n : {5, 16, 24, 33, 48, 72})
            for (const int k : {1, 6, 600})
                for (const Segments segments : {Segments{}, Segments{3, size_t(k) + 5}}) {
                    if (k % segments.count != 0)
                        continue;
                    const size_t lda = size_t(k) * 4 + 7;
                    const std::vector<float> a = randomValues(size_t(m) * lda, 1);
                    const std::vector<float> w = randomValues(size_t(n) * k, 2);
                    const std::vector<float> bias = randomValues(size_t(n), 3);
                    const std::vector<float> slopes = randomValues(size_t(n + 16), 4);
                    const Epilogue e{-0.5f, 0.75f, slopes.data()};
                    const PackedMatrix b = pack(w.data(), n, k, bias.data());
                    std::vector<float> zmm(size_t(m) * size_t(n)), twin(zmm.size());
                    matrixProduct(Isa::avx512, m, a.data(), lda, b, e, zmm.data(), size_t(n), segments);
                    matrixProduct(Isa::avx512OnAvx2, m, a.data(), lda, b, e, twin.data(), size_t(n), segments);
                    ASSERT_EQ(zmm, twin) << "m " << m << " n " << n << " k " << k << " pieces " << segments.count;
                }
}

// Windows at the borders, strides 1 and 2, SAME padding with the odd extra
// row after, channel counts that fill no vector, small maps whose rows are
// copied between zero columns (with room for all rows, for those of one
// output row at a time, or none), and bands of rows, also as the fused
// blocks pass them: a window over just the input rows the band reads. Each
// with a clamp alone and with a PReLU's slopes (one per output channel and
// no more), which every path must read at its own channel.
TEST(CpuKernels, depthwiseMatchesThePlainSumOnEveryBorder)
{
    struct Case
    {
        int height, width, channels, kernel, stride, multiplier;
        bool same = true;
    };
    // Rows wide enough for runs of eight positions inside, with one to
    // seven left over, channels that fill no vector; maps smaller than the
    // kernel, odd sizes, and rows wide enough for two runs at stride 2.
    const Case cases[] = {{7, 7, 24, 5, 1, 1},   {9, 6, 40, 3, 2, 1},   {5, 11, 3, 3, 1, 1},  {8, 8, 17, 5, 2, 1},
                          {6, 5, 4, 3, 1, 2},    {1, 9, 8, 3, 1, 1},    {4, 21, 24, 3, 1, 1}, {6, 27, 12, 5, 1, 1},
                          {3, 12, 8, 5, 1, 1},   {5, 23, 16, 3, 2, 1},  {14, 14, 32, 5, 1, 1}, {3, 3, 16, 5, 1, 1},
                          {7, 9, 20, 5, 1, 1},   {12, 12, 16, 5, 2, 1}, {6, 40, 8, 5, 2, 1},  {5, 37, 16, 3, 2, 1},
                          {9, 30, 16, 5, 1, 1},  {4, 34, 12, 3, 1, 1},  {6, 14, 16, 3, 1, 1},
                          {8, 13, 8, 5, 1, 1, false}, {6, 21, 8, 3, 2, 1, false}};
    enum class Room { none, oneRow, all };
    for (const Isa isa : isas())
        for (const Case &t : cases)
            for (const Room room : {Room::none, Room::oneRow, Room::all})
                for (const bool withSlopes : {false, true}) {
                    const Window w = squareWindow(t.height, t.width, t.channels, t.kernel, t.stride, 1, t.same);
                    const int out = t.channels * t.multiplier;
                    const std::vector<float> in = randomValues(size_t(t.height) * t.width * t.channels, 5);
                    const std::vector<float> f = randomValues(size_t(t.kernel) * t.kernel * out, 6);
                    const std::vector<float> bias = randomValues(size_t(out), 7);
                    const std::vector<float> slopes = randomValues(size_t(out), 12);
                    const Epilogue e{-0.5f, 0.75f, withSlopes ? slopes.data() : nullptr};
                    const int band = std::min(2, w.outH);
                    // Exactly the room asked for, so that a copy beyond it is an
                    // overrun the sanitizer sees; what an earlier layer left there
                    // must not be read.
                    std::vector<float> scratch(room == Room::none     ? 0
                                               : room == Room::oneRow ? depthwiseScratch(w, 1)
                                                                      : depthwiseScratch(w, w.outH));
                    const auto leftOver = [&]() -> std::span<float> {
                        std::fill(scratch.begin(), scratch.end(), NAN);
                        return scratch;
                    };
                    const auto expectPlainSum = [&](const std::vector<float> &result, const char *how) {
                        for (int oy = 0; oy < w.outH; ++oy)
                            for (int ox = 0; ox < w.outW; ++ox)
                                for (int c = 0; c < out; ++c) {
                                    float sum = bias[size_t(c)];
                                    for (int ky = 0; ky < t.kernel; ++ky)
                                        for (int kx = 0; kx < t.kernel; ++kx) {
                                            const int iy = oy * t.stride - w.padTop + ky;
                                            const int ix = ox * t.stride - w.padLeft + kx;
                                            if (iy >= 0 && iy < t.height && ix >= 0 && ix < t.width)
                                                sum += in[(size_t(iy) * t.width + size_t(ix)) * t.channels
                                                          + size_t(c / t.multiplier)]
                                                     * f[size_t(ky * t.kernel + kx) * out + size_t(c)];
                                        }
                                    sum = std::min(std::max(sum, e.lo), e.hi);
                                    if (withSlopes && sum < 0)
                                        sum *= slopes[size_t(c)];
                                    ASSERT_NEAR(result[(size_t(oy) * w.outW + size_t(ox)) * out + size_t(c)], sum, 1e-5)
                                        << how << ", isa " << int(isa) << " case " << t.height << "x" << t.width << "x"
                                        << t.channels << " kernel " << t.kernel << " stride " << t.stride << " room "
                                        << int(room) << " slopes " << withSlopes << " at " << oy << "," << ox << "," << c;
                                }
                    };
                    // The first band of two rows, then the rest.
                    std::vector<float> result(size_t(w.outH) * w.outW * out);
                    depthwise(isa, w, t.multiplier, in.data(), f.data(), bias.data(), e, 0, band, result.data(),
                              leftOver());
                    depthwise(isa, w, t.multiplier, in.data(), f.data(), bias.data(), e, band, w.outH - band,
                              result.data() + size_t(band) * w.outW * out, leftOver());
                    expectPlainSum(result, "bands of the whole input");
                    // Bands of two rows, each from a copy of just the input rows
                    // it reads.
                    std::vector<float> banded(result.size(), 1234.5f);
                    for (int first = 0; first < w.outH; first += band) {
                        const int count = std::min(band, w.outH - first);
                        const int top = first * w.strideH - w.padTop;
                        const int lo = std::clamp(top, 0, w.height);
                        const int hi = std::clamp(top + (count - 1) * w.strideH + w.kernelH, lo, w.height);
                        const std::vector<float> rows(in.begin() + long(size_t(lo) * t.width * t.channels),
                                                      in.begin() + long(size_t(hi) * t.width * t.channels));
                        Window part = w;
                        part.height = hi - lo;
                        part.padTop = lo - top;
                        part.outH = count;
                        depthwise(isa, part, t.multiplier, rows.data(), f.data(), bias.data(), e, 0, count,
                                  banded.data() + size_t(first) * w.outW * out, leftOver());
                    }
                    expectPlainSum(banded, "bands of their own input rows");
                }
}

// Convolutions whose windows lie partly over the padding on every side,
// strides 1 and 2, a dilation, channel and filter counts that fill no vector,
// and a scratch of a few positions, so that gathered runs break anywhere;
// the windows inside are read straight from the input. With and without
// slopes, which go by filter wherever the window lies.
TEST(CpuKernels, convolutionMatchesThePlainSumOnEveryBorder)
{
    struct Case
    {
        int height, width, channels, kernel, stride, dilation, filters, scratch;
        bool same;
    };
    const Case cases[] = {{15, 15, 3, 3, 2, 1, 24, 7, true},  {14, 13, 3, 5, 2, 1, 33, 5, true},
                          {9, 11, 4, 3, 1, 1, 5, 100, true},  {10, 9, 17, 3, 1, 2, 16, 4, true},
                          {8, 12, 2, 3, 2, 1, 7, 3, false},   {3, 4, 3, 5, 1, 1, 9, 2, true}};
    for (const Isa isa : isas())
        for (const Case &t : cases)
            for (const bool withSlopes : {false, true}) {
                const Window w = squareWindow(t.height, t.width, t.channels, t.kernel, t.stride, t.dilation, t.same);
                const int k = t.kernel * t.kernel * t.channels;
                const std::vector<float> in = randomValues(size_t(t.height) * t.width * t.channels, 8);
                const std::vector<float> f = randomValues(size_t(t.filters) * k, 9);
                const std::vector<float> bias = randomValues(size_t(t.filters), 10);
                const PackedMatrix b = pack(f.data(), t.filters, k, bias.data());
                const std::vector<float> slopes = randomValues(size_t(t.filters), 21);
                const Epilogue e{-0.5f, 0.75f, withSlopes ? slopes.data() : nullptr};
                std::vector<float> scratch(size_t(t.scratch) * size_t(k));
                std::vector<float> result(size_t(w.outH) * w.outW * t.filters, 1234.5f);
                convolution(isa, w, in.data(), b, e, scratch.data(), t.scratch, result.data());
                for (int oy = 0; oy < w.outH; ++oy)
                    for (int ox = 0; ox < w.outW; ++ox)
                        for (int j = 0; j < t.filters; ++j) {
                            float sum = bias[size_t(j)];
                            for (int ky = 0; ky < t.kernel; ++ky)
                                for (int kx = 0; kx < t.kernel; ++kx)
                                    for (int c = 0; c < t.channels; ++c) {
                                        const int iy = oy * t.stride - w.padTop + ky * t.dilation;
                                        const int ix = ox * t.stride - w.padLeft + kx * t.dilation;
                                        if (iy >= 0 && iy < t.height && ix >= 0 && ix < t.width)
                                            sum += in[(size_t(iy) * t.width + size_t(ix)) * t.channels + size_t(c)]
                                                 * f[size_t(j) * k + size_t((ky * t.kernel + kx) * t.channels + c)];
                                    }
                            sum = std::min(std::max(sum, e.lo), e.hi);
                            if (withSlopes && sum < 0)
                                sum *= slopes[size_t(j)];
                            ASSERT_NEAR(result[(size_t(oy) * w.outW + size_t(ox)) * t.filters + size_t(j)], sum, 1e-5)
                                << "isa " << int(isa) << " case " << t.height << "x" << t.width << "x" << t.channels
                                << " kernel " << t.kernel << " stride " << t.stride << " slopes " << withSlopes
                                << " at " << oy << "," << ox << "," << j;
                        }
            }
}

// A product whose row pieces do not split its depth evenly, and a
// convolution without room to gather one window, are refused untouched
// rather than computed over the wrong values or past the scratch.
TEST(CpuKernels, productsAndConvolutionsRefuseWhatTheirMemoryCannotHold)
{
    const float untouched = 1234.5f;
    const std::vector<float> w = randomValues(8 * 6, 17);
    const PackedMatrix b = pack(w.data(), 8, 6, nullptr);
    const std::vector<float> a = randomValues(3 * 12, 18);
    for (const Isa isa : isas()) {
        for (const int pieces : {4, 0, -1}) {
            std::vector<float> c(3 * 8, untouched);
            EXPECT_FALSE(matrixProduct(isa, 3, a.data(), 12, b, {}, c.data(), 8, {pieces, 6}))
                << "isa " << int(isa) << " pieces " << pieces;
            EXPECT_TRUE(std::all_of(c.begin(), c.end(), [&](float v) { return v == untouched; }));
        }
        std::vector<float> c(3 * 8, untouched);
        EXPECT_TRUE(matrixProduct(isa, 3, a.data(), 12, b, {}, c.data(), 8, {2, 6}));
        const Window conv = squareWindow(4, 4, 2, 3, 1, 1, true);
        const std::vector<float> in = randomValues(4 * 4 * 2, 19), f = randomValues(5 * 18, 20);
        const PackedMatrix filters = pack(f.data(), 5, 18, nullptr);
        std::vector<float> out(4 * 4 * 5, untouched);
        EXPECT_FALSE(convolution(isa, conv, in.data(), filters, {}, nullptr, 0, out.data())) << "isa " << int(isa);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](float v) { return v == untouched; }));
    }
}

// Pooling windows over the padding on every side (those positions are left
// out), strides 1 and 2, channel counts that fill no vector or several, with
// and without slopes.
TEST(CpuKernels, maxPoolMatchesThePlainMaximumOnEveryBorder)
{
    struct Case
    {
        int height, width, channels, kernel, stride;
        bool same;
    };
    const Case cases[] = {{8, 8, 32, 2, 2, false}, {7, 9, 13, 3, 2, true}, {5, 6, 3, 3, 1, true}, {4, 5, 8, 2, 1, true}};
    for (const Isa isa : isas())
        for (const Case &t : cases)
            for (const bool withSlopes : {false, true}) {
                const Window w = squareWindow(t.height, t.width, t.channels, t.kernel, t.stride, 1, t.same);
                const std::vector<float> in = randomValues(size_t(t.height) * t.width * t.channels, 11);
                const std::vector<float> slopes = randomValues(size_t(t.channels), 12);
                const Epilogue e{-0.5f, 0.75f, withSlopes ? slopes.data() : nullptr};
                std::vector<float> result(size_t(w.outH) * w.outW * t.channels);
                maxPool(isa, w, in.data(), e, result.data());
                for (int oy = 0; oy < w.outH; ++oy)
                    for (int ox = 0; ox < w.outW; ++ox)
                        for (int c = 0; c < t.channels; ++c) {
                            float best = -INFINITY;
                            for (int ky = 0; ky < t.kernel; ++ky)
                                for (int kx = 0; kx < t.kernel; ++kx) {
                                    const int iy = oy * t.stride - w.padTop + ky, ix = ox * t.stride - w.padLeft + kx;
                                    if (iy >= 0 && iy < t.height && ix >= 0 && ix < t.width)
                                        best = std::max(best, in[(size_t(iy) * t.width + size_t(ix)) * t.channels + size_t(c)]);
                                }
                            best = std::min(std::max(best, e.lo), e.hi);
                            if (withSlopes && best < 0)
                                best *= slopes[size_t(c)];
                            ASSERT_EQ(result[(size_t(oy) * w.outW + size_t(ox)) * t.channels + size_t(c)], best)
                                << "isa " << int(isa) << " case " << t.height << "x" << t.width << "x" << t.channels
                                << " slopes " << withSlopes << " at " << oy << "," << ox << "," << c;
                        }
            }
}

// Sums of two tensors and an epilogue alone (a PReLU), channel counts that
// fill no vector, one vector and a remainder, or several; the slopes (one per
// channel and no more) must be read at the channel, also in the remainder.
TEST(CpuKernels, sumAddsAndFinishesEveryChannel)
{
    for (const Isa isa : isas())
        for (const int channels : {1, 3, 8, 13, 24, 29})
            for (const bool withB : {false, true})
                for (const bool withSlopes : {false, true}) {
                    const size_t positions = 5, count = positions * size_t(channels);
                    const std::vector<float> a = randomValues(count, 13), b = randomValues(count, 14);
                    const std::vector<float> slopes = randomValues(size_t(channels), 15);
                    const Epilogue e{-0.5f, 0.75f, withSlopes ? slopes.data() : nullptr};
                    std::vector<float> out(count + 1, 1234.5f);
                    sum(isa, positions, channels, a.data(), withB ? b.data() : nullptr, e, out.data());
                    for (size_t i = 0; i < count; ++i) {
                        float expected = std::min(std::max(a[i] + (withB ? b[i] : 0.0f), e.lo), e.hi);
                        if (withSlopes && expected < 0)
                            expected *= slopes[i % size_t(channels)];
                        ASSERT_FLOAT_EQ(out[i], expected) << "isa " << int(isa) << " channels " << channels
                                                          << " b " << withB << " slopes " << withSlopes << " at " << i;
                    }
                    ASSERT_EQ(out[count], 1234.5f) << "channels " << channels;
                }
}

// A value that is not a number stays one through every clamp, so that the
// detector's checks for finite outputs see it on every processor.
TEST(CpuKernels, notANumberPassesThroughTheClamp)
{
    const Epilogue relu6{0.0f, 6.0f, nullptr};
    for (const Isa isa : isas()) {
        // A sum, 16 channels (two vectors) and one more.
        std::vector<float> a(17, 1.0f), out(17, 0.0f);
        a[3] = a[16] = NAN;
        sum(isa, 1, 17, a.data(), nullptr, relu6, out.data());
        EXPECT_TRUE(std::isnan(out[3]) && std::isnan(out[16])) << "sum, isa " << int(isa);
        EXPECT_EQ(out[0], 1.0f);
        // A matrix product, straight to its output and through its slopes.
        const std::vector<float> w = randomValues(16 * 4, 16);
        const PackedMatrix b = pack(w.data(), 16, 4, nullptr);
        const std::vector<float> slopes(16, 0.5f);
        for (const float *s : {static_cast<const float *>(nullptr), slopes.data()}) {
            std::vector<float> rows(2 * 4, 0.5f), c(2 * 16, 0.0f);
            rows[4] = NAN; // the second row
            matrixProduct(isa, 2, rows.data(), 4, b, {0.0f, 6.0f, s}, c.data(), 16);
            EXPECT_TRUE(std::all_of(c.begin() + 16, c.end(), [](float v) { return std::isnan(v); }))
                << "matrix product, isa " << int(isa) << " slopes " << (s != nullptr);
            EXPECT_TRUE(std::none_of(c.begin(), c.begin() + 16, [](float v) { return std::isnan(v); }));
        }
        // A depthwise convolution, 8 channels, on a map wide enough for runs.
        const Window dw = squareWindow(3, 12, 8, 3, 1, 1, true);
        std::vector<float> in(size_t(3 * 12 * 8), 0.25f), f(size_t(9 * 8), 0.5f), result(in.size(), 0.0f);
        in[(12 + 6) * 8 + 2] = NAN; // row 1, column 6, channel 2
        depthwise(isa, dw, 1, in.data(), f.data(), nullptr, relu6, 0, 3, result.data());
        EXPECT_TRUE(std::isnan(result[(12 + 6) * 8 + 2])) << "depthwise, isa " << int(isa);
        EXPECT_FALSE(std::isnan(result[(12 + 6) * 8 + 3]));
    }
}

} // namespace
