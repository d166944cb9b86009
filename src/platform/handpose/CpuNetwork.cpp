#include "platform/handpose/CpuNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

using namespace CpuKernels;

namespace {

struct CpuRefused
{
    std::string reason;
};

size_t countOf(const std::vector<int> &shape)
{
    size_t n = 1;
    for (int d : shape)
        n *= size_t(d);
    return n;
}

// A shape of rank up to 4 as 4 dimensions, ones in front.
std::array<int, 4> asFour(const std::vector<int> &shape)
{
    if (shape.size() > 4)
        throw CpuRefused{"a tensor of more than 4 dimensions"};
    std::array<int, 4> four = {1, 1, 1, 1};
    std::copy(shape.begin(), shape.end(), four.begin() + long(4 - shape.size()));
    return four;
}

Epilogue clampFor(int activation)
{
    switch (activation) {
    case TfliteActivation::none:
        return {};
    case TfliteActivation::relu:
        return {0.0f, __builtin_huge_valf(), nullptr};
    case TfliteActivation::relu6:
        return {0.0f, 6.0f, nullptr};
    default:
        throw CpuRefused{"an unsupported fused activation"};
    }
}

// A float constant of exactly `count` values.
std::vector<float> floatConstant(const TfliteModel &model, int t, size_t count)
{
    std::optional<std::vector<float>> values = model.floats(t);
    if (!values || values->size() != count)
        throw CpuRefused{"tensor " + std::to_string(t) + " is not a float constant of its size"};
    return std::move(*values);
}

} // namespace

// The graph's readers, the memory plan and the fusion of operators into
// steps, each on its own; the builder lowers the steps onto them.
namespace CpuNetworkPlan {

// Who reads each tensor: how many operators, and the last one (past the last
// operator for the graph's outputs, which are kept to the end).
struct Readers
{
    std::vector<int> last;
    std::vector<int> count;

    explicit Readers(const TfliteModel &model) : last(model.tensors.size(), -1), count(model.tensors.size(), 0)
    {
        for (size_t i = 0; i < model.operators.size(); ++i)
            for (int t : model.operators[i].inputs)
                if (t >= 0) {
                    last[size_t(t)] = int(i);
                    ++count[size_t(t)];
                }
        for (int t : model.outputs)
            last[size_t(t)] = int(model.operators.size());
    }
};

// Where every value lives in the network's one block of memory, planned
// once: a computed tensor gets a block that no tensor still to be read
// holds; constants read as data, and scratch, get blocks of their own.
class MemoryPlan
{
public:
    MemoryPlan(const TfliteModel &model, const Readers &readers)
        : m_model(model), m_readers(readers), m_where(model.tensors.size(), -1)
    {
    }

    // A block for tensor t, written by operator `writer`.
    size_t place(int t, int writer)
    {
        const size_t count = countOf(m_model.tensors[size_t(t)].shape);
        const size_t size = (count + 15) / 16 * 16; // whole cache lines
        int best = -1;
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            const Block &block = m_blocks[b];
            if (block.holder >= 0 && m_readers.last[size_t(block.holder)] >= writer)
                continue;
            if (block.size >= size && (best < 0 || block.size < m_blocks[size_t(best)].size))
                best = int(b);
        }
        if (best < 0) {
            m_blocks.push_back({m_size, size, -1});
            m_size += size;
            best = int(m_blocks.size() - 1);
        }
        m_blocks[size_t(best)].holder = t;
        m_where[size_t(t)] = long(m_blocks[size_t(best)].offset);
        return m_blocks[size_t(best)].offset;
    }

    // A buffer of its own, never shared: scratch rows, constants.
    size_t reserve(size_t count)
    {
        const size_t offset = m_size;
        m_size += (count + 15) / 16 * 16;
        return offset;
    }

    // Where an operator reads tensor t from: where it was computed, or a
    // constant's own block.
    size_t source(int t)
    {
        if (m_where[size_t(t)] >= 0)
            return size_t(m_where[size_t(t)]);
        std::vector<float> values = floatConstant(m_model, t, countOf(m_model.tensors[size_t(t)].shape));
        const size_t offset = reserve(values.size());
        m_where[size_t(t)] = long(offset);
        m_constants.emplace_back(offset, std::move(values));
        return offset;
    }

    // Where tensor t was placed, if it was.
    std::optional<size_t> where(int t) const
    {
        return m_where[size_t(t)] >= 0 ? std::optional(size_t(m_where[size_t(t)])) : std::nullopt;
    }

    // The whole memory, the constants in their blocks.
    std::vector<float> memory() const
    {
        std::vector<float> memory(m_size, 0.0f);
        for (const auto &[offset, values] : m_constants)
            std::copy(values.begin(), values.end(), memory.begin() + long(offset));
        return memory;
    }

private:
    struct Block
    {
        size_t offset = 0;
        size_t size = 0;
        int holder = -1; // the tensor in it, or -1
    };

    const TfliteModel &m_model;
    const Readers &m_readers;
    std::vector<long> m_where; // each value's offset in the memory, or -1
    std::vector<Block> m_blocks;
    size_t m_size = 0;
    std::vector<std::pair<size_t, std::vector<float>>> m_constants;
};

// Operators that run as one step, each with the PReLU that is the only reader
// of its result and is done as it writes (-1 where there is none): any
// operator alone; a depthwise convolution whose only reader is a 1×1
// convolution, which it hands its result a few rows at a time while they are
// in the cache; and a 1×1 convolution feeding only such a pair (an inverted
// residual block), whose rows are made just before the depthwise one reads
// them.
struct FusedStep
{
    int first = -1, firstPrelu = -1; // any operator
    int depthwise = -1, depthwisePrelu = -1; // after a 1×1 first: a block
    int pointwise = -1, pointwisePrelu = -1; // the 1×1 convolution reading a depthwise one
};

// Finds the steps of a graph whose operators come in an order that computes
// every input before it is read.
class Fusion
{
public:
    Fusion(const TfliteModel &model, const Readers &readers) : m_model(model), m_readers(readers) {}

    std::vector<FusedStep> steps() const
    {
        const std::vector<TfliteOperator> &ops = m_model.operators;
        std::vector<FusedStep> steps;
        std::vector<bool> done(ops.size(), false);
        for (size_t i = 0; i < ops.size(); ++i) {
            if (done[i])
                continue;
            const TfliteOperator &op = ops[i];
            if (op.outputs.size() != 1)
                throw CpuRefused{"an operator with other than one output"};
            FusedStep step;
            step.first = int(i);
            int out = op.outputs[0];
            if (op.code == TfliteOp::conv2d || op.code == TfliteOp::depthwiseConv2d || op.code == TfliteOp::add)
                step.firstPrelu = fusedPrelu(out, done);
            if (op.code == TfliteOp::conv2d && isPointwise(op)) {
                if (const int j = onlyReaderOfKind(out, TfliteOp::depthwiseConv2d); j >= 0) {
                    int depthwiseOut = ops[size_t(j)].outputs[0];
                    const int prelu = onlyPreluReading(depthwiseOut);
                    const int k = onlyPointwiseReading(prelu >= 0 ? ops[size_t(prelu)].outputs[0] : depthwiseOut);
                    if (k >= 0) {
                        done[size_t(j)] = done[size_t(k)] = true;
                        step.depthwise = j;
                        step.depthwisePrelu = fusedPrelu(depthwiseOut, done);
                        step.pointwise = k;
                        int pointwiseOut = ops[size_t(k)].outputs[0];
                        step.pointwisePrelu = fusedPrelu(pointwiseOut, done);
                    }
                }
            } else if (op.code == TfliteOp::depthwiseConv2d) {
                if (const int k = onlyPointwiseReading(out); k >= 0) {
                    done[size_t(k)] = true;
                    step.pointwise = k;
                    int pointwiseOut = ops[size_t(k)].outputs[0];
                    step.pointwisePrelu = fusedPrelu(pointwiseOut, done);
                }
            }
            steps.push_back(step);
        }
        return steps;
    }

private:
    const std::vector<int> &shape(int t) const { return m_model.tensors[size_t(t)].shape; }

    // The PReLU that is the only reader of tensor t, which then stands for
    // the PReLU's result, marked done; -1 when there is none.
    int fusedPrelu(int &t, std::vector<bool> &done) const
    {
        const int j = onlyPreluReading(t);
        if (j >= 0) {
            done[size_t(j)] = true;
            t = m_model.operators[size_t(j)].outputs[0];
        }
        return j;
    }

    bool isPointwise(const TfliteOperator &op) const
    {
        if (op.inputs.size() < 2 || op.inputs[0] < 0 || op.inputs[1] < 0 || op.outputs.size() != 1)
            return false;
        const std::vector<int> &w = shape(op.inputs[1]), &x = shape(op.inputs[0]);
        return op.options.strideH == 1 && op.options.strideW == 1 && w.size() == 4 && w[1] == 1 && w[2] == 1
            && x.size() == 4 && w[3] == x[3] && shape(op.outputs[0]) == std::vector<int>{x[0], x[1], x[2], w[0]};
    }

    // The operator of the given kind that is the only reader of tensor t, as
    // its first input, with one output; -1 when there is none.
    int onlyReaderOfKind(int t, int code) const
    {
        if (m_readers.count[size_t(t)] != 1 || m_readers.last[size_t(t)] >= int(m_model.operators.size()))
            return -1;
        const int j = m_readers.last[size_t(t)];
        const TfliteOperator &next = m_model.operators[size_t(j)];
        if (next.code != code || next.inputs.empty() || next.inputs[0] != t || next.outputs.size() != 1)
            return -1;
        return j;
    }

    // The 1×1 convolution with stride 1 that is the only reader of an image
    // tensor t, or -1.
    int onlyPointwiseReading(int t) const
    {
        const int j = onlyReaderOfKind(t, TfliteOp::conv2d);
        return j >= 0 && isPointwise(m_model.operators[size_t(j)]) ? j : -1;
    }

    int onlyPreluReading(int t) const
    {
        const int j = onlyReaderOfKind(t, TfliteOp::prelu);
        if (j < 0)
            return -1;
        const TfliteOperator &next = m_model.operators[size_t(j)];
        return shape(t).size() == 4 && shape(next.outputs[0]) == shape(t) ? j : -1;
    }

    const TfliteModel &m_model;
    const Readers &m_readers;
};

} // namespace CpuNetworkPlan

// Lowers each step of the fusion to kernel calls on the memory planned for
// it.
class CpuNetworkBuilder
{
public:
    CpuNetworkBuilder(const TfliteModel &model, CpuNetwork &net, Isa isa)
        : m_model(model), m_net(net), m_isa(isa), m_readers(model), m_plan(model, m_readers)
    {
    }

    void build()
    {
        const int input = m_model.inputs.at(0);
        const std::vector<int> &inputShape = shape(input);
        m_net.m_inputHeight = inputShape.at(1);
        m_net.m_inputWidth = inputShape.at(2);
        m_net.m_input = {place(input, -1), countOf(inputShape)};
        // The depthwise convolutions on small maps copy the rows they read
        // into one scratch they share, large enough for a whole layer.
        size_t scratch = 0;
        for (const TfliteOperator &op : m_model.operators)
            if (op.code == TfliteOp::depthwiseConv2d) {
                const Window w = depthwiseWindow(op);
                scratch = std::max(scratch, depthwiseScratch(w, w.outH));
            }
        m_scratch = {reserve(scratch), scratch};

        const std::vector<TfliteOperator> &ops = m_model.operators;
        // A step's result: its last operator's, or that of the PReLU done inside it.
        const auto result = [&](int op, int prelu) { return ops[size_t(prelu >= 0 ? prelu : op)].outputs[0]; };
        const auto slopes = [&](int prelu) { return prelu >= 0 ? channelSlopes(ops[size_t(prelu)]) : nullptr; };
        for (const CpuNetworkPlan::FusedStep &s : CpuNetworkPlan::Fusion(m_model, m_readers).steps()) {
            m_op = s.first;
            const TfliteOperator &op = ops[size_t(s.first)];
            const float *firstSlopes = slopes(s.firstPrelu);
            if (s.depthwise >= 0)
                addBlock(op, firstSlopes, ops[size_t(s.depthwise)], slopes(s.depthwisePrelu), ops[size_t(s.pointwise)],
                         result(s.pointwise, s.pointwisePrelu), slopes(s.pointwisePrelu));
            else if (s.pointwise >= 0)
                addDepthwiseThenPointwise(op, firstSlopes, ops[size_t(s.pointwise)],
                                          result(s.pointwise, s.pointwisePrelu), slopes(s.pointwisePrelu));
            else
                add(op, result(s.first, s.firstPrelu), firstSlopes);
        }
        for (int t : m_model.outputs) {
            const std::optional<size_t> where = m_plan.where(t);
            if (!where)
                throw CpuRefused{"an output nothing computes"};
            m_net.m_outputs.push_back({*where, countOf(shape(t))});
        }
        m_net.m_memory = m_plan.memory();
    }

private:
    const std::vector<int> &shape(int t) const { return m_model.tensors[size_t(t)].shape; }

    int input(const TfliteOperator &op, size_t k) const
    {
        if (k >= op.inputs.size() || op.inputs[k] < 0)
            throw CpuRefused{"an operator without its input"};
        return op.inputs[k];
    }

    std::vector<float> constant(int t, size_t count) const { return floatConstant(m_model, t, count); }

    std::vector<int> ints(int t) const
    {
        const std::optional<std::vector<int>> values = m_model.ints(t);
        if (!values)
            throw CpuRefused{"tensor " + std::to_string(t) + " is not an int32 constant"};
        return *values;
    }

    const float *channelSlopes(const TfliteOperator &prelu)
    {
        const int channels = shape(prelu.inputs.at(0)).back();
        const std::vector<float> values = constant(input(prelu, 1), size_t(channels));
        // Padded to whole panels of the matrix product.
        const size_t padded = (size_t(channels) + PackedMatrix::panel - 1) / PackedMatrix::panel * PackedMatrix::panel;
        auto &table = m_net.m_slopes.emplace_back(std::make_unique<std::vector<float>>(padded, 0.0f));
        std::copy(values.begin(), values.end(), table->begin());
        return table->data();
    }

    size_t place(int t, int writer) { return m_plan.place(t, writer); }
    size_t reserve(size_t count) { return m_plan.reserve(count); }
    size_t source(int t) { return m_plan.source(t); }

    void step(std::function<void(float *)> f) { m_net.m_steps.push_back(std::move(f)); }

    Window window(const std::vector<int> &x, int kernelH, int kernelW, const TfliteOptions &o) const
    {
        Window w;
        w.height = x[1];
        w.width = x[2];
        w.channels = x[3];
        w.kernelH = kernelH;
        w.kernelW = kernelW;
        w.strideH = o.strideH;
        w.strideW = o.strideW;
        w.dilationH = o.dilationH;
        w.dilationW = o.dilationW;
        const Padded rows = padded(w.height, kernelH, o.strideH, o.dilationH, o.samePadding);
        const Padded cols = padded(w.width, kernelW, o.strideW, o.dilationW, o.samePadding);
        w.padTop = rows.before;
        w.padLeft = cols.before;
        w.outH = rows.out;
        w.outW = cols.out;
        return w;
    }

    void image(const std::vector<int> &x) const
    {
        if (x.size() != 4 || x[0] != 1)
            throw CpuRefused{"an image operator on other than one NHWC image"};
    }

    // A convolution's filters (O, H, W, I) as the matrix its product uses.
    PackedMatrix convolutionMatrix(const TfliteOperator &op) const
    {
        const std::vector<int> &w = shape(input(op, 1));
        if (w.size() != 4)
            throw CpuRefused{"a convolution whose weights are not 4-D"};
        const std::vector<float> filters = constant(input(op, 1), countOf(w));
        const std::optional<std::vector<float>> bias =
            op.inputs.size() > 2 && op.inputs[2] >= 0 ? std::optional(constant(op.inputs[2], size_t(w[0])))
                                                      : std::nullopt;
        return pack(filters.data(), w[0], w[1] * w[2] * w[3], bias ? bias->data() : nullptr);
    }

    // Rows per band of a depthwise result: about 96 KB, so that it stays in
    // the second-level cache, but at least 48 positions, so that the
    // matrix products on it still run mostly on whole tiles.
    static int bandRows(int width, int channels, int height)
    {
        const int byMemory = int(24576 / (size_t(width) * size_t(channels)));
        const int byPositions = (48 + width - 1) / width;
        return std::clamp(std::max(byMemory, byPositions), 1, height);
    }

    struct DepthwiseSetup
    {
        Window window;
        int multiplier = 1;
        std::vector<float> filters;
        std::vector<float> bias;
    };

    Window depthwiseWindow(const TfliteOperator &op) const
    {
        const int x = input(op, 0);
        const std::vector<int> &w = shape(input(op, 1)); // 1, H, W, C × multiplier
        image(shape(x));
        return window(shape(x), w.at(1), w.at(2), op.options);
    }

    DepthwiseSetup depthwiseSetup(const TfliteOperator &op) const
    {
        const std::vector<int> &w = shape(input(op, 1));
        DepthwiseSetup d;
        d.window = depthwiseWindow(op);
        d.multiplier = op.options.depthMultiplier;
        const int channels = d.window.channels * d.multiplier;
        if (d.multiplier < 1 || w.at(3) != channels)
            throw CpuRefused{"a depthwise convolution whose weights do not fit its input"};
        d.filters = constant(input(op, 1), countOf(w));
        d.bias = op.inputs.size() > 2 && op.inputs[2] >= 0 ? constant(op.inputs[2], size_t(channels))
                                                           : std::vector<float>(size_t(channels), 0.0f);
        return d;
    }

    // A depthwise convolution and the 1×1 convolution that reads it, with
    // their activations, done a band of rows at a time.
    struct DepthwiseThenPointwise
    {
        DepthwiseSetup d;
        Epilogue e;
        PackedMatrix b;
        Epilogue pe;
        int channels = 0;
        int band = 0; // output rows a band
    };

    DepthwiseThenPointwise depthwiseThenPointwise(const TfliteOperator &op, const float *slopes,
                                                  const TfliteOperator &pointwise, const float *pointwiseSlopes) const
    {
        DepthwiseThenPointwise t{depthwiseSetup(op), clampFor(op.options.activation), convolutionMatrix(pointwise),
                                 clampFor(pointwise.options.activation)};
        t.e.slopes = slopes;
        t.pe.slopes = pointwiseSlopes;
        const Window &win = t.d.window;
        t.channels = win.channels * t.d.multiplier;
        if (t.b.k != t.channels)
            throw CpuRefused{"a 1×1 convolution whose weights do not fit its input"};
        t.band = bandRows(win.outW, t.channels, win.outH);
        return t;
    }

    void addDepthwiseThenPointwise(const TfliteOperator &op, const float *slopes, const TfliteOperator &pointwise,
                                   int out, const float *pointwiseSlopes)
    {
        const Isa isa = m_isa;
        auto [d, e, b, pe, channels, band] = depthwiseThenPointwise(op, slopes, pointwise, pointwiseSlopes);
        const Window win = d.window;
        const size_t from = source(input(op, 0));
        const size_t rows = reserve(size_t(band) * size_t(win.outW) * size_t(channels));
        const CpuNetwork::Slice scratch = m_scratch;
        const size_t to = place(out, m_op);
        step([=, b = std::move(b), d = std::move(d)](float *m) {
            for (int first = 0; first < win.outH; first += band) {
                const int count = std::min(band, win.outH - first);
                depthwise(isa, win, d.multiplier, m + from, d.filters.data(), d.bias.data(), e, first, count,
                          m + rows, {m + scratch.offset, scratch.count});
                matrixProduct(isa, count * win.outW, m + rows, size_t(channels), b, pe,
                              m + to + size_t(first) * size_t(win.outW) * size_t(b.n), size_t(b.n));
            }
        });
    }

    // 1×1 convolution (expand), depthwise, 1×1 convolution (project), band
    // by band: the rows of the expanded tensor a band reads are made just
    // before the depthwise convolution reads them, and its result goes to
    // the projection while it is in the cache.
    void addBlock(const TfliteOperator &expand, const float *expandSlopes,
                  const TfliteOperator &op, const float *slopes, const TfliteOperator &pointwise, int out,
                  const float *pointwiseSlopes)
    {
        const Isa isa = m_isa;
        PackedMatrix a = convolutionMatrix(expand);
        Epilogue ae = clampFor(expand.options.activation);
        ae.slopes = expandSlopes;
        auto [d, e, b, pe, channels, band] = depthwiseThenPointwise(op, slopes, pointwise, pointwiseSlopes);
        const Window win = d.window;
        const int inChannels = shape(input(expand, 0))[3];
        if (a.n != win.channels || a.k != inChannels)
            throw CpuRefused{"an inverted residual block whose weights do not fit"};
        // The expanded tensor is never whole: a buffer holds the rows the
        // current band reads, and rows the next band reads again move to its
        // front instead of being made twice.
        const int span = std::min(win.height, (band - 1) * win.strideH + (win.kernelH - 1) * win.dilationH + 1);
        const size_t rowFloats = size_t(win.width) * size_t(a.n);
        const size_t from = source(input(expand, 0));
        const size_t expanded = reserve(size_t(span) * rowFloats);
        const size_t rows = reserve(size_t(band) * size_t(win.outW) * size_t(channels));
        const size_t to = place(out, m_op);
        const CpuNetwork::Slice scratch = m_scratch;
        step([=, a = std::move(a), b = std::move(b), d = std::move(d)](float *m) {
            float *buffer = m + expanded;
            int lo = 0, hi = 0; // the rows of the expanded tensor in the buffer
            for (int first = 0; first < win.outH; first += band) {
                const int count = std::min(band, win.outH - first);
                const int top = first * win.strideH - win.padTop;
                const int wantLo = std::clamp(top, 0, win.height);
                const int wantHi = std::clamp((first + count - 1) * win.strideH - win.padTop
                                                  + (win.kernelH - 1) * win.dilationH + 1,
                                              wantLo, win.height);
                if (wantLo < hi) {
                    std::memmove(buffer, buffer + size_t(wantLo - lo) * rowFloats,
                                 size_t(hi - wantLo) * rowFloats * sizeof(float));
                    lo = wantLo;
                } else {
                    lo = hi = wantLo;
                }
                if (wantHi > hi) {
                    matrixProduct(isa, int(size_t(wantHi - hi) * size_t(win.width)),
                                  m + from + size_t(hi) * size_t(win.width) * size_t(a.k), size_t(a.k), a, ae,
                                  buffer + size_t(hi - lo) * rowFloats, size_t(a.n));
                    hi = wantHi;
                }
                // The band as a depthwise convolution of the buffer's rows.
                Window part = win;
                part.height = hi - lo;
                part.padTop = lo - top;
                part.outH = count;
                depthwise(isa, part, d.multiplier, buffer, d.filters.data(), d.bias.data(), e, 0, count, m + rows,
                          {m + scratch.offset, scratch.count});
                matrixProduct(isa, count * win.outW, m + rows, size_t(channels), b, pe,
                              m + to + size_t(first) * size_t(win.outW) * size_t(b.n), size_t(b.n));
            }
        });
    }

    // Lowers one operator, with the PReLU it does as it writes (`slopes`),
    // writing tensor `out`.
    void add(const TfliteOperator &op, int out, const float *slopes)
    {
        switch (op.code) {
        case TfliteOp::dequantize: // weights are read through TfliteModel::floats
            return;
        case TfliteOp::conv2d:
            return addConvolution(op, out, slopes);
        case TfliteOp::depthwiseConv2d:
            return addDepthwise(op, out, slopes);
        case TfliteOp::maxPool2d:
            return addMaxPool(op, out);
        case TfliteOp::add:
            return addSum(op, out, slopes);
        case TfliteOp::prelu:
            return addPrelu(op, out);
        case TfliteOp::relu:
        case TfliteOp::relu6:
        case TfliteOp::logistic:
            return addElementwise(op, out);
        case TfliteOp::pad:
            return addPad(op, out);
        case TfliteOp::resizeBilinear:
            return addResize(op, out);
        case TfliteOp::reshape:
            return addReshape(op, out);
        case TfliteOp::concatenation:
            return addConcatenation(op, out);
        case TfliteOp::fullyConnected:
            return addFullyConnected(op, out);
        case TfliteOp::mean:
            return addMean(op, out);
        default:
            throw CpuRefused{"the unsupported operator kind " + std::to_string(op.code)};
        }
    }

    // A convolution: a matrix product on the input where its windows lie whole
    // (a 1×1 one on the whole tensor), on gathered windows elsewhere.
    void addConvolution(const TfliteOperator &op, int out, const float *slopes)
    {
        const TfliteOptions &o = op.options;
        const Isa isa = m_isa;
        const int x = input(op, 0);
        const std::vector<int> &w = shape(input(op, 1)); // O, H, W, I
        image(shape(x));
        const Window win = window(shape(x), w.at(1), w.at(2), o);
        const int k = w[1] * w[2] * w[3];
        PackedMatrix b = convolutionMatrix(op);
        Epilogue e = clampFor(o.activation);
        e.slopes = slopes;
        const size_t from = source(x);
        const size_t to = place(out, m_op);
        const int positions = win.outH * win.outW;
        if (w[1] == 1 && w[2] == 1 && win.strideH == 1 && win.strideW == 1 && win.padTop == 0
            && win.padLeft == 0 && positions == win.height * win.width) {
            step([=, b = std::move(b)](float *m) {
                matrixProduct(isa, positions, m + from, size_t(k), b, e, m + to, size_t(b.n));
            });
            return;
        }
        // Windows over the padding are gathered a few rows at a time, so
        // they are still in the cache when the product reads them.
        const int chunk = std::max(6, int(16384 / size_t(k)) / 6 * 6);
        const size_t rows = reserve(size_t(std::min(chunk, positions)) * size_t(k));
        step([=, b = std::move(b)](float *m) { convolution(isa, win, m + from, b, e, m + rows, chunk, m + to); });
    }

    // A depthwise convolution on its own.
    void addDepthwise(const TfliteOperator &op, int out, const float *slopes)
    {
        const TfliteOptions &o = op.options;
        const Isa isa = m_isa;
        DepthwiseSetup d = depthwiseSetup(op);
        Epilogue e = clampFor(o.activation);
        e.slopes = slopes;
        const size_t from = source(input(op, 0));
        const size_t to = place(out, m_op);
        const CpuNetwork::Slice scratch = m_scratch;
        step([=, d = std::move(d)](float *m) {
            depthwise(isa, d.window, d.multiplier, m + from, d.filters.data(), d.bias.data(), e, 0, d.window.outH,
                      m + to, {m + scratch.offset, scratch.count});
        });
    }

    // Max pooling.
    void addMaxPool(const TfliteOperator &op, int out)
    {
        const TfliteOptions &o = op.options;
        const Isa isa = m_isa;
        const int x = input(op, 0);
        image(shape(x));
        TfliteOptions pool = o;
        pool.dilationH = pool.dilationW = 1;
        const Window win = window(shape(x), o.filterH, o.filterW, pool);
        const Epilogue e = clampFor(o.activation);
        const size_t from = source(x);
        const size_t to = place(out, m_op);
        step([=](float *m) { maxPool(isa, win, m + from, e, m + to); });
    }

    // A sum of two tensors, one of them repeated along its dimensions of 1.
    void addSum(const TfliteOperator &op, int out, const float *slopes)
    {
        const TfliteOptions &o = op.options;
        const Isa isa = m_isa;
        const std::array<int, 4> a = asFour(shape(input(op, 0))), b = asFour(shape(input(op, 1))),
                                 r = asFour(shape(out));
        Epilogue e = clampFor(o.activation);
        e.slopes = slopes;
        const size_t left = source(input(op, 0)), right = source(input(op, 1));
        const size_t to = place(out, m_op);
        const size_t count = countOf(shape(out));
        const int channels = r[3];
        if (a == r && b == r) {
            const size_t positions = count / size_t(channels);
            step([=](float *m) { sum(isa, positions, channels, m + left, m + right, e, m + to); });
            return;
        }
        // Broadcast: a dimension of 1 repeats its values.
        const auto strides = [](const std::array<int, 4> &s) {
            std::array<size_t, 4> st = {};
            size_t step = 1;
            for (int d = 3; d >= 0; --d) {
                st[size_t(d)] = s[size_t(d)] == 1 ? 0 : step;
                step *= size_t(s[size_t(d)]);
            }
            return st;
        };
        const std::array<size_t, 4> sa = strides(a), sb = strides(b);
        step([=](float *m) {
            const float *p = m + left, *q = m + right;
            float *z = m + to;
            for (int i0 = 0; i0 < r[0]; ++i0)
                for (int i1 = 0; i1 < r[1]; ++i1)
                    for (int i2 = 0; i2 < r[2]; ++i2)
                        for (int i3 = 0; i3 < r[3]; ++i3) {
                            const size_t ia = i0 * sa[0] + i1 * sa[1] + i2 * sa[2] + i3 * sa[3];
                            const size_t ib = i0 * sb[0] + i1 * sb[1] + i2 * sb[2] + i3 * sb[3];
                            float v = std::min(std::max(p[ia] + q[ib], e.lo), e.hi);
                            if (e.slopes && v < 0)
                                v *= e.slopes[i3];
                            *z++ = v;
                        }
        });
    }

    // A PReLU that no operator before it could do.
    void addPrelu(const TfliteOperator &op, int out)
    {
        const Isa isa = m_isa;
        const int x = input(op, 0);
        image(shape(x));
        const float *perChannel = channelSlopes(op);
        const size_t from = source(x), to = place(out, m_op), count = countOf(shape(out));
        const int channels = shape(x)[3];
        const Epilogue e{-__builtin_huge_valf(), __builtin_huge_valf(), perChannel};
        step([=](float *m) { sum(isa, count / size_t(channels), channels, m + from, nullptr, e, m + to); });
    }

    // RELU, RELU6 or the logistic function, value by value.
    void addElementwise(const TfliteOperator &op, int out)
    {
        const int x = input(op, 0);
        const bool logistic = op.code == TfliteOp::logistic;
        const float hi = op.code == TfliteOp::relu6 ? 6.0f : __builtin_huge_valf();
        const size_t from = source(x), to = place(out, m_op), count = countOf(shape(out));
        step([=](float *m) {
            for (size_t i = 0; i < count; ++i) {
                const float v = m[from + i];
                m[to + i] = logistic ? 1.0f / (1.0f + std::exp(-v)) : std::min(std::max(v, 0.0f), hi);
            }
        });
    }

    // Zero padding around the input.
    void addPad(const TfliteOperator &op, int out)
    {
        const int x = input(op, 0);
        const std::array<int, 4> in = asFour(shape(x)), r = asFour(shape(out));
        const std::vector<int> p = ints(input(op, 1));
        if (p.size() != 2 * shape(x).size())
            throw CpuRefused{"a padding that does not match its input"};
        std::array<int, 4> before = {0, 0, 0, 0};
        for (size_t d = 0; d < shape(x).size(); ++d)
            before[4 - shape(x).size() + d] = p[2 * d];
        for (size_t d = 0; d < 4; ++d)
            if (before[d] < 0 || before[d] + in[d] > r[d])
                throw CpuRefused{"a padding out of bounds"};
        const size_t from = source(x), to = place(out, m_op), count = countOf(shape(out));
        step([=](float *m) {
            std::fill(m + to, m + to + count, 0.0f);
            for (int i0 = 0; i0 < in[0]; ++i0)
                for (int i1 = 0; i1 < in[1]; ++i1)
                    for (int i2 = 0; i2 < in[2]; ++i2) {
                        const float *src = m + from + ((size_t(i0) * in[1] + i1) * in[2] + i2) * in[3];
                        float *dst = m + to
                                   + ((size_t(i0 + before[0]) * r[1] + size_t(i1 + before[1])) * r[2]
                                      + size_t(i2 + before[2]))
                                         * r[3]
                                   + size_t(before[3]);
                        std::copy(src, src + in[3], dst);
                    }
        });
    }

    // Bilinear resizing.
    void addResize(const TfliteOperator &op, int out)
    {
        const TfliteOptions &o = op.options;
        const int x = input(op, 0);
        image(shape(x));
        const std::vector<int> &s = shape(x), &r = shape(out);
        const auto axis = [&](int inSize, int outSize) {
            // For each output index: the two input indices and the weight
            // of the second.
            std::vector<std::pair<std::array<int, 2>, float>> map;
            const float scale = o.alignCorners && outSize > 1 ? float(inSize - 1) / float(outSize - 1)
                                                              : float(inSize) / float(outSize);
            for (int i = 0; i < outSize; ++i) {
                float at = o.halfPixelCenters && !o.alignCorners ? (float(i) + 0.5f) * scale - 0.5f
                                                                 : float(i) * scale;
                at = std::max(at, 0.0f);
                const int lo = std::min(int(std::floor(at)), inSize - 1);
                const int hi = std::min(lo + 1, inSize - 1);
                map.push_back({{lo, hi}, std::min(at - float(lo), 1.0f)});
            }
            return map;
        };
        const auto ys = axis(s[1], r[1]), xs = axis(s[2], r[2]);
        const int channels = s[3], width = s[2];
        const size_t from = source(x), to = place(out, m_op);
        step([=](float *m) {
            float *z = m + to;
            for (const auto &[yi, fy] : ys)
                for (const auto &[xi, fx] : xs) {
                    const float *p00 = m + from + (size_t(yi[0]) * width + size_t(xi[0])) * channels;
                    const float *p01 = m + from + (size_t(yi[0]) * width + size_t(xi[1])) * channels;
                    const float *p10 = m + from + (size_t(yi[1]) * width + size_t(xi[0])) * channels;
                    const float *p11 = m + from + (size_t(yi[1]) * width + size_t(xi[1])) * channels;
                    for (int c = 0; c < channels; ++c) {
                        const float top = p00[c] + (p01[c] - p00[c]) * fx;
                        const float bottom = p10[c] + (p11[c] - p10[c]) * fx;
                        *z++ = top + (bottom - top) * fy;
                    }
                }
        });
    }

    // A reshape: the values copied as they are.
    void addReshape(const TfliteOperator &op, int out)
    {
        const size_t from = source(input(op, 0)), to = place(out, m_op), count = countOf(shape(out));
        step([=](float *m) { std::copy(m + from, m + from + count, m + to); });
    }

    // Tensors laid one after the other along an axis.
    void addConcatenation(const TfliteOperator &op, int out)
    {
        const TfliteOptions &o = op.options;
        const std::vector<int> &r = shape(out);
        const int axis = o.axis < 0 ? o.axis + int(r.size()) : o.axis;
        if (axis < 0 || axis >= int(r.size()) || o.activation != TfliteActivation::none)
            throw CpuRefused{"a concatenation along a missing axis"};
        const size_t outer = countOf(std::vector<int>(r.begin(), r.begin() + axis));
        std::vector<std::pair<size_t, size_t>> parts; // where, block per outer slice
        size_t total = 0;
        for (size_t k = 0; k < op.inputs.size(); ++k) {
            const int part = input(op, k);
            const size_t n = countOf(shape(part));
            parts.push_back({source(part), n / outer});
            total += n;
        }
        if (total != countOf(r))
            throw CpuRefused{"a concatenation whose parts do not add up"};
        const size_t to = place(out, m_op);
        step([=](float *m) {
            float *z = m + to;
            for (size_t slice = 0; slice < outer; ++slice)
                for (const auto &[from, block] : parts)
                    z = std::copy(m + from + slice * block, m + from + (slice + 1) * block, z);
        });
    }

    // A fully connected layer: a matrix product on the input's rows.
    void addFullyConnected(const TfliteOperator &op, int out)
    {
        const TfliteOptions &o = op.options;
        const Isa isa = m_isa;
        const int x = input(op, 0);
        const std::vector<int> &w = shape(input(op, 1)); // O, I
        if (w.size() != 2 || w[1] < 1 || countOf(shape(x)) % size_t(w[1]) != 0)
            throw CpuRefused{"a fully connected layer whose weights do not fit its input"};
        const int rows = int(countOf(shape(x)) / size_t(w[1]));
        const std::vector<float> filters = constant(input(op, 1), countOf(w));
        const std::optional<std::vector<float>> bias =
            op.inputs.size() > 2 && op.inputs[2] >= 0 ? std::optional(constant(op.inputs[2], size_t(w[0])))
                                                      : std::nullopt;
        PackedMatrix b = pack(filters.data(), w[0], w[1], bias ? bias->data() : nullptr);
        const Epilogue e = clampFor(o.activation);
        const size_t from = source(x), to = place(out, m_op);
        step([=, b = std::move(b)](float *m) {
            matrixProduct(isa, rows, m + from, size_t(b.k), b, e, m + to, size_t(b.n));
        });
    }

    // The mean over the height and width of an image.
    void addMean(const TfliteOperator &op, int out)
    {
        const int x = input(op, 0);
        image(shape(x));
        if (ints(input(op, 1)) != std::vector<int>{1, 2})
            throw CpuRefused{"a mean over other axes than height and width"};
        const size_t positions = size_t(shape(x)[1]) * size_t(shape(x)[2]);
        const int channels = shape(x)[3];
        const size_t from = source(x), to = place(out, m_op);
        step([=](float *m) {
            float *z = m + to;
            std::fill(z, z + channels, 0.0f);
            for (size_t i = 0; i < positions; ++i)
                for (int c = 0; c < channels; ++c)
                    z[c] += m[from + i * size_t(channels) + size_t(c)];
            for (int c = 0; c < channels; ++c)
                z[c] /= float(positions);
        });
    }

    const TfliteModel &m_model;
    CpuNetwork &m_net;
    const Isa m_isa;
    const CpuNetworkPlan::Readers m_readers;
    CpuNetworkPlan::MemoryPlan m_plan;
    int m_op = -1; // the first operator of the step being lowered
    CpuNetwork::Slice m_scratch; // the depthwise convolutions' copies of their rows
};

std::unique_ptr<HandNetwork> CpuNetwork::buildOn(Isa isa, const TfliteModel &model, std::string *error)
{
    if (!runs(isa)) {
        if (error)
            *error = std::string("this processor does not run the kernel set ") + name(isa);
        return nullptr;
    }
    auto net = std::unique_ptr<CpuNetwork>(new CpuNetwork());
    try {
        CpuNetworkBuilder(model, *net, isa).build();
        return net;
    } catch (const CpuRefused &e) {
        if (error)
            *error = e.reason;
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
    }
    return nullptr;
}

std::unique_ptr<HandNetwork> CpuNetwork::build(const TfliteModel &model, int, std::string *error)
{
    return buildOn(bestIsa(), model, error);
}

std::unique_ptr<HandNetwork> CpuNetwork::buildPortable(const TfliteModel &model, int, std::string *error)
{
    return buildOn(Isa::portable, model, error);
}

std::vector<std::vector<float>> CpuNetwork::run(std::span<const float> input)
{
    if (input.size() != m_input.count)
        return {};
    float *memory = m_memory.data();
    std::copy(input.begin(), input.end(), memory + m_input.offset);
    for (const auto &step : m_steps)
        step(memory);
    std::vector<std::vector<float>> result;
    for (const Slice &s : m_outputs)
        result.emplace_back(memory + s.offset, memory + s.offset + s.count);
    return result;
}
