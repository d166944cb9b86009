#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The few compute kernels the hand networks spend their time in: a matrix
// product (every convolution and fully connected layer becomes one) and a
// depthwise convolution, on NHWC float tensors. Each comes twice: for
// processors with AVX2 and FMA (most laptops since 2013), and in portable C++
// on vectors of four floats that any x86-64 runs (SSE2) and other processors
// map to their own; both keep their sums in registers. Where the processor has
// AVX-512, the matrix product and the depthwise windows inside the input run
// on its 16-float vectors. The caller picks one set once (`Isa`).
namespace CpuKernels {

// `avx512OnAvx2` is the AVX-512 set's code on pairs of AVX2 registers: the
// same loops and tails, so that they are tested where AVX-512 is missing.
// Nothing else picks it.
enum class Isa { portable, avx2, avx512, avx512OnAvx2 };

// The best set this processor runs.
Isa bestIsa();

// Whether this processor runs the set.
bool runs(Isa isa);

// What the set runs, for the benches to print.
const char *name(Isa isa);

// Whether the set runs the AVX2 kernels: the AVX-512 sets have their own
// matrix product and depthwise runs only.
constexpr bool usesAvx2(Isa isa)
{
    return isa == Isa::avx2 || isa == Isa::avx512 || isa == Isa::avx512OnAvx2;
}

// What follows the sum of a kernel: clamped to [lo, hi], then negative
// values scaled by their channel's slope when there are slopes (a fused
// PReLU).
struct Epilogue
{
    float lo = -__builtin_huge_valf();
    float hi = __builtin_huge_valf();
    const float *slopes = nullptr; // one per output channel, or none
};

// The right-hand side of a matrix product (n columns of k values each, as a
// convolution stores its filters: row-major n × k), packed once into panels of
// 16 columns laid out k-major, zero-padded, with the bias likewise.
struct PackedMatrix
{
    static constexpr int panel = 16;
    int k = 0;
    int n = 0;
    std::vector<float> values; // panels × k × 16
    std::vector<float> bias; // panels × 16
};
PackedMatrix pack(const float *filters, int n, int k, const float *bias);

// How a row of a lies in memory: `count` equal pieces of k / count values,
// each `stride` floats after the one before (a convolution's window read
// straight from its input: one piece per window row). By default one piece.
struct Segments
{
    int count = 1;
    size_t stride = 0;
};

// c[i][j] = Σ a[i][·] · filter j + bias[j], then the epilogue, for m rows:
// a's rows lie `lda` floats apart, c's `ldc`. False, with nothing written,
// when the segments do not split k into equal pieces.
bool matrixProduct(Isa isa, int m, const float *a, size_t lda, const PackedMatrix &b, const Epilogue &epilogue,
                   float *c, size_t ldc, Segments segments = {});

// One window geometry: an input of height × width × channels, a kernel of
// kernelH × kernelW, strides, dilations and the padding before each axis,
// making an output of outH × outW.
struct Window
{
    int height = 0, width = 0, channels = 0;
    int kernelH = 1, kernelW = 1;
    int strideH = 1, strideW = 1;
    int dilationH = 1, dilationW = 1;
    int padTop = 0, padLeft = 0;
    int outH = 0, outW = 0;
};

// The padding before an axis and the output size for TensorFlow's "SAME"
// (the odd extra row or column goes after) or "VALID" padding.
struct Padded
{
    int before = 0;
    int out = 0;
};
Padded padded(int size, int kernel, int stride, int dilation, bool same);

// Depthwise convolution with `multiplier` outputs per input channel:
// weights kernelH × kernelW × (channels × multiplier), bias one per output
// channel (or none). Computes the output rows [firstRow, firstRow + rowCount)
// into `out`, which holds just those rows. On small maps, where most windows
// lie over the padding, the rows they read are copied between zero columns
// into `scratch` (as many at a time as it holds), so that every window runs
// on the kernel for windows inside; without room there they take the slower
// path for windows over the padding.
void depthwise(Isa isa, const Window &w, int multiplier, const float *in, const float *weights, const float *bias,
               const Epilogue &epilogue, int firstRow, int rowCount, float *out, std::span<float> scratch = {});

// The scratch floats with which `depthwise` copies the input rows of
// `rowCount` output rows of `w` at once (none where it copies nothing).
size_t depthwiseScratch(const Window &w, int rowCount);

// The rows a convolution's matrix product reads: for `count` output
// positions from `first` on (in row-major order), the window's values
// (kernelH × kernelW × channels, zero where the window lies over the
// padding). `rows` holds count × that many floats.
void gatherWindows(const Window &w, const float *in, int first, int count, float *rows);

// A convolution whose filters are `b` (k = kernelH × kernelW × channels),
// writing outH × outW × n values to `out`. Windows that lie wholly inside the
// input are read where they lie; the others are gathered, at most
// `scratchPositions` at a time, into `scratch` (that many × k floats). False,
// with nothing written, without room for one position.
bool convolution(Isa isa, const Window &w, const float *in, const PackedMatrix &b, const Epilogue &epilogue,
                 float *scratch, int scratchPositions, float *out);

// out = a + b, then the epilogue, for `positions` × `channels` values (b may
// be null: the epilogue alone, e.g. a PReLU).
void sum(Isa isa, size_t positions, int channels, const float *a, const float *b, const Epilogue &epilogue,
         float *out);

// Max pooling over the window; positions over the padding are left out.
void maxPool(Isa isa, const Window &w, const float *in, const Epilogue &epilogue, float *out);

} // namespace CpuKernels
