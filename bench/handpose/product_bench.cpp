// Speed of our matrix product on the shapes the hand networks' 1×1
// convolutions give it, beside this core's measured FMA peak in the same run
// on the widest vectors it has (zmm where it runs AVX-512, else ymm).
// Each shape runs in one call over all positions, in the bands the fused
// inverted-residual blocks hand it (a few rows of the picture at a time), and
// banded again with weights that are not in the cache. Each round also says
// how many 8-bit integer multiply-adds the core can do beside its float
// ones: the most that 8-bit weights could gain here. Times are the thread's
// processor time. Run it pinned to one core:
// `taskset -c 3 product_bench [rounds]`.
#include "BenchFigures.h"
#include "RandomValues.h"
#include "platform/handpose/CpuKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVANI_BENCH_PEAK 1
#endif

namespace {

using namespace CpuKernels;
// This thread's processor time: on a shared machine the time slices other
// programs take from the core do not count.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

using BenchFigures::loadAverage;
using BenchFigures::median;

#if KORVANI_BENCH_PEAK
// The median of five timed runs of `loop` over its steps, in billions of
// operations per second.
template <typename Loop>
double medianRate(Loop loop, double operationsPerStep)
{
    constexpr long steps = 20'000'000;
    std::vector<double> rates;
    for (int round = 0; round < 5; ++round) {
        const double start = threadSeconds();
        loop(steps);
        rates.push_back(double(steps) * operationsPerStep / (threadSeconds() - start) / 1e9);
    }
    return median(rates);
}

// Twelve independent chains of fused multiply-adds on the vector registers
// named `v` ("ymm" or "zmm"), as many in flight as two FMA units with a
// latency of four or five cycles need (zeroing an xmm register zeroes its
// ymm and zmm). Written in assembly: a compiler may keep such an array of
// accumulators on the stack.
#define KORVANI_FMA_CHAINS(v)                                                                                          \
    "vxorps %%xmm0, %%xmm0, %%xmm0\n\t"                                                                                \
    "vxorps %%xmm1, %%xmm1, %%xmm1\n\t"                                                                                \
    "vxorps %%xmm2, %%xmm2, %%xmm2\n\t"                                                                                \
    "vxorps %%xmm3, %%xmm3, %%xmm3\n\t"                                                                                \
    "vxorps %%xmm4, %%xmm4, %%xmm4\n\t"                                                                                \
    "vxorps %%xmm5, %%xmm5, %%xmm5\n\t"                                                                                \
    "vxorps %%xmm6, %%xmm6, %%xmm6\n\t"                                                                                \
    "vxorps %%xmm7, %%xmm7, %%xmm7\n\t"                                                                                \
    "vxorps %%xmm8, %%xmm8, %%xmm8\n\t"                                                                                \
    "vxorps %%xmm9, %%xmm9, %%xmm9\n\t"                                                                                \
    "vxorps %%xmm10, %%xmm10, %%xmm10\n\t"                                                                             \
    "vxorps %%xmm11, %%xmm11, %%xmm11\n\t"                                                                             \
    "vxorps %%xmm12, %%xmm12, %%xmm12\n\t"                                                                             \
    "vxorps %%xmm13, %%xmm13, %%xmm13\n\t"                                                                             \
    "1:\n\t"                                                                                                           \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "0\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "1\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "2\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "3\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "4\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "5\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "6\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "7\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "8\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "9\n\t"                                                                   \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "10\n\t"                                                                  \
    "vfmadd231ps %%" v "12, %%" v "13, %%" v "11\n\t"                                                                  \
    "dec %0\n\t"                                                                                                       \
    "jnz 1b\n\t"                                                                                                       \
    "vzeroupper"

// The FMA peak of the widest vectors this core has: zmm where it runs
// AVX-512, else ymm (the name goes to `width`).
double peakGflops(const char **width)
{
    const bool zmm = runs(Isa::avx512);
    *width = zmm ? "zmm, AVX-512" : "ymm, AVX2";
    if (zmm)
        return medianRate(
            [](long left) {
                __asm__ volatile(KORVANI_FMA_CHAINS("zmm")
                                 : "+r"(left)
                                 :
                                 : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                                   "xmm10", "xmm11", "xmm12", "xmm13", "cc");
            },
            12 * 32);
    return medianRate(
        [](long left) {
            __asm__ volatile(KORVANI_FMA_CHAINS("ymm")
                             : "+r"(left)
                             :
                             : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                               "xmm11", "xmm12", "xmm13", "cc");
        },
        12 * 16);
}

// The same for 8-bit integers as AVX2 multiplies them (vpmaddubsw: 32
// unsigned × signed byte products summed in pairs, vpmaddwd: the pairs summed
// into 32-bit lanes, vpaddd: into the sums), in six independent chains: the
// most multiply-adds a core without AVX-VNNI can do on 8-bit weights, as
// billions per second (a multiply-add counts as two operations, as above).
double int8PeakGops()
{
    return medianRate(
        [](long left) {
            __asm__ volatile("vpxor %%ymm0, %%ymm0, %%ymm0\n\t"
                             "vpxor %%ymm1, %%ymm1, %%ymm1\n\t"
                             "vpxor %%ymm2, %%ymm2, %%ymm2\n\t"
                             "vpxor %%ymm3, %%ymm3, %%ymm3\n\t"
                             "vpxor %%ymm4, %%ymm4, %%ymm4\n\t"
                             "vpxor %%ymm5, %%ymm5, %%ymm5\n\t"
                             "vpxor %%ymm12, %%ymm12, %%ymm12\n\t"
                             "vpxor %%ymm13, %%ymm13, %%ymm13\n\t"
                             "vpcmpeqw %%ymm14, %%ymm14, %%ymm14\n\t"
                             "1:\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm6\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm7\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm8\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm9\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm10\n\t"
                             "vpmaddubsw %%ymm13, %%ymm12, %%ymm11\n\t"
                             "vpmaddwd %%ymm14, %%ymm6, %%ymm6\n\t"
                             "vpmaddwd %%ymm14, %%ymm7, %%ymm7\n\t"
                             "vpmaddwd %%ymm14, %%ymm8, %%ymm8\n\t"
                             "vpmaddwd %%ymm14, %%ymm9, %%ymm9\n\t"
                             "vpmaddwd %%ymm14, %%ymm10, %%ymm10\n\t"
                             "vpmaddwd %%ymm14, %%ymm11, %%ymm11\n\t"
                             "vpaddd %%ymm6, %%ymm0, %%ymm0\n\t"
                             "vpaddd %%ymm7, %%ymm1, %%ymm1\n\t"
                             "vpaddd %%ymm8, %%ymm2, %%ymm2\n\t"
                             "vpaddd %%ymm9, %%ymm3, %%ymm3\n\t"
                             "vpaddd %%ymm10, %%ymm4, %%ymm4\n\t"
                             "vpaddd %%ymm11, %%ymm5, %%ymm5\n\t"
                             "dec %0\n\t"
                             "jnz 1b\n\t"
                             "vzeroupper"
                             : "+r"(left)
                             :
                             : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
                               "xmm11", "xmm12", "xmm13", "xmm14", "cc");
        },
        6 * 32 * 2);
}
#else
double peakGflops(const char **width)
{
    *width = "none";
    return NAN;
}

double int8PeakGops()
{
    return NAN;
}
#endif

struct Shape
{
    int height, width, k, n;
    int bandRows; // the rows of the picture a fused block's band gives the product
};

// GFLOP/s of the product over all positions, `band` positions per call.
// With `cold`, every run takes the next of several copies of the weights,
// together larger than a core's second-level cache, as in a network where
// every layer has weights of its own.
double productGflops(Isa isa, const Shape &s, int band, int runs, bool cold)
{
    const int m = s.height * s.width;
    const std::vector<float> a = randomValues(size_t(m) * size_t(s.k), 1);
    const std::vector<float> w = randomValues(size_t(s.n) * size_t(s.k), 2);
    const std::vector<float> bias = randomValues(size_t(s.n), 3);
    const std::vector<float> slopes = randomValues(size_t(s.n), 4);
    const size_t copies = cold ? std::max<size_t>(2, (8u << 20) / (w.size() * sizeof(float))) : 1;
    std::vector<PackedMatrix> weights;
    for (size_t i = 0; i < copies; ++i)
        weights.push_back(pack(w.data(), s.n, s.k, bias.data()));
    std::vector<float> c(size_t(m) * size_t(s.n));
    Epilogue e;
    e.slopes = slopes.data();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const PackedMatrix &b = weights[size_t(run) % copies];
        const double start = threadSeconds();
        for (int first = 0; first < m; first += band)
            matrixProduct(isa, std::min(band, m - first), a.data() + size_t(first) * size_t(s.k), size_t(s.k), b, e,
                          c.data() + size_t(first) * size_t(s.n), size_t(s.n));
        times.push_back(threadSeconds() - start);
    }
    return 2.0 * m * s.k * s.n / median(times) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Isa isa = bestIsa();
    // The 1×1 convolutions of the landmark and palm networks, with the band
    // heights the fused blocks use for them.
    const std::vector<Shape> shapes = {
        {112, 112, 16, 64, 3}, {56, 56, 24, 144, 3}, {56, 56, 144, 24, 3}, {28, 28, 40, 240, 3},
        {28, 28, 240, 40, 3},  {14, 14, 80, 480, 4}, {14, 14, 480, 80, 4}, {14, 14, 112, 672, 4},
        {14, 14, 672, 112, 4}, {7, 7, 192, 1152, 7}, {7, 7, 1152, 192, 7},
    };
    std::printf("instruction set: %s; load average %s\n", name(isa), loadAverage().c_str());
    for (int round = 0; round < rounds; ++round) {
        const char *width = "";
        const double peak = peakGflops(&width);
        const double int8Peak = int8PeakGops();
        std::printf("\nround %d: FMA peak of this core %.1f GFLOP/s (%s, the widest vectors it has); 8-bit integer "
                    "peak %.1f GOP/s (%.2f× the float peak)\n",
                    round + 1, peak, width, int8Peak, int8Peak / peak);
        std::printf("| positions | K → N | whole GFLOP/s | %% of peak | band (positions) | banded GFLOP/s | %% of peak "
                    "| banded, weights not cached | %% of peak |\n|---|---|---|---|---|---|---|---|---|\n");
        for (const Shape &s : shapes) {
            const int m = s.height * s.width;
            const long flops = 2L * m * s.k * s.n;
            const int runs = int(std::clamp(2'000'000'000L / std::max(flops, 1L) / 10, 5L, 400L));
            const double whole = productGflops(isa, s, m, runs, false);
            const int band = s.bandRows * s.width;
            const double banded = productGflops(isa, s, band, runs, false);
            const double cold = productGflops(isa, s, band, runs, true);
            std::printf("| %d×%d | %d → %d | %.1f | %.0f | %d | %.1f | %.0f | %.1f | %.0f |\n", s.height, s.width, s.k,
                        s.n, whole, 100 * whole / peak, band, banded, 100 * banded / peak, cold, 100 * cold / peak);
        }
    }
    std::printf("\nload average %s\n", loadAverage().c_str());
    return 0;
}
