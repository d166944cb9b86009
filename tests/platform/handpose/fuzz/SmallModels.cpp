/*
 * Builds two small models in memory, step by step. Graph appends tensors and operators to one
 * model and hands back tensor numbers, which later steps take as inputs, so the operators end up
 * in an order in which they can run. The shapes are written out by hand and not checked here:
 * whoever changes a step must also adjust the shapes that follow from it.
 */
#include "SmallModels.h"

#include <cstring>

namespace {

class Graph
{
public:
    TfliteModel model;

    // Returns the tensor's index in the model, which stays valid because nothing is ever removed.
    // A tensor without data is one that is fed in or computed; one with data is a constant.
    int tensor(std::vector<int> shape, int type = TfliteType::float32, std::vector<uint8_t> data = {})
    {
        model.tensors.push_back({"t" + std::to_string(model.tensors.size()), type, std::move(shape), std::move(data)});
        return int(model.tensors.size()) - 1;
    }

    // A float32 constant with small varied values.
    int floats(std::vector<int> shape)
    {
        size_t n = 1;
        for (int d : shape)
            n *= size_t(d);
        std::vector<uint8_t> data(n * 4);
        for (size_t i = 0; i < n; ++i) {
            // Runs through -0.375, -0.25 and so on up to 0.375, then starts again. Eighths are
            // exact in binary, so nothing is rounded.
            const float v = float(int(i % 7) - 3) / 8;
            std::memcpy(data.data() + 4 * i, &v, 4);
        }
        return tensor(std::move(shape), TfliteType::float32, std::move(data));
    }

    // A float16 constant and the DEQUANTIZE that makes it float32.
    int halves(std::vector<int> shape)
    {
        size_t n = 1;
        for (int d : shape)
            n *= size_t(d);
        std::vector<uint8_t> data(n * 2);
        for (size_t i = 0; i < n; ++i)
            data[2 * i + 1] = i % 2 ? 0x38 : 0xb4; // 0.5, -0.25
        const int half = tensor(shape, TfliteType::float16, std::move(data));
        const int full = tensor(std::move(shape));
        // The caller's operator is added only after its arguments are evaluated, so this
        // DEQUANTIZE comes before the operator that reads its result.
        op(TfliteOp::dequantize, {half}, {full});
        return full;
    }

    // A one-dimensional int32 constant, the form in which pad, reshape, resize and mean get their
    // parameters here.
    int ints(std::vector<int> values)
    {
        std::vector<uint8_t> data(values.size() * 4);
        std::memcpy(data.data(), values.data(), data.size());
        return tensor({int(values.size())}, TfliteType::int32, std::move(data));
    }

    void op(int code, std::vector<int> inputs, std::vector<int> outputs, TfliteOptions options = {})
    {
        model.operators.push_back({code, std::move(inputs), std::move(outputs), options});
    }

    // Adds an operator together with its output tensor and returns that tensor for the next step.
    // `shape` must be what the operator yields from its inputs, or the graph check refuses the
    // model.
    int next(std::vector<int> shape, int code, std::vector<int> inputs, TfliteOptions options = {})
    {
        const int out = tensor(std::move(shape));
        op(code, std::move(inputs), {out}, options);
        return out;
    }
};

// Uses one stride and one filter size for both directions. The filter size counts for pooling
// only; convolutions take theirs from the shape of their weights.
TfliteOptions window(bool same, int stride, int filter = 1)
{
    TfliteOptions o;
    o.samePadding = same;
    o.strideW = o.strideH = stride;
    o.filterW = o.filterH = filter;
    return o;
}

} // namespace

namespace SmallModels {

TfliteModel palmLike()
{
    using namespace TfliteOp;
    Graph g;
    const int x = g.tensor({1, 8, 8, 3});
    g.model.inputs = {x};
    // Same padding with stride 2 halves 8 to 4. The weights are ordered output channels, height,
    // width, input channels.
    const int c = g.next({1, 4, 4, 4}, conv2d, {x, g.floats({4, 3, 3, 3}), g.floats({4})}, window(true, 2));
    const int p = g.next({1, 4, 4, 4}, prelu, {c, g.floats({1, 1, 4})});
    const int d = g.next({1, 4, 4, 4}, depthwiseConv2d, {p, g.halves({1, 3, 3, 4}), g.floats({4})}, window(true, 1));
    TfliteOptions relu;
    relu.activation = TfliteActivation::relu;
    const int a = g.next({1, 4, 4, 4}, add, {p, d}, relu);
    const int m = g.next({1, 2, 2, 4}, maxPool2d, {a}, window(true, 2, 2));
    // One before and after pair per dimension: the last pair, 0 and 4, adds four channels behind
    // the existing four, giving 8.
    const int padded = g.next({1, 2, 2, 8}, pad, {m, g.ints({0, 0, 0, 0, 0, 0, 0, 4})});
    TfliteOptions halfPixel;
    halfPixel.halfPixelCenters = true;
    const int r = g.next({1, 4, 4, 8}, resizeBilinear, {padded, g.ints({4, 4})}, halfPixel);
    const int boxes = g.next({1, 16, 8}, reshape, {r, g.ints({1, 16, 8})});
    // The -1 is worked out from the rest: 4 * 4 * 4 = 64 values over 1 * 4 leave 16, the same
    // middle dimension as `boxes`, which the join needs.
    const int scores = g.next({1, 16, 4}, reshape, {a, g.ints({1, -1, 4})});
    TfliteOptions last;
    last.axis = 2;
    const int joined = g.next({1, 16, 12}, concatenation, {boxes, scores}, last);
    g.model.outputs = {joined};
    return g.model;
}

TfliteModel landmarkLike()
{
    using namespace TfliteOp;
    Graph g;
    const int x = g.tensor({1, 8, 8, 3});
    g.model.inputs = {x};
    TfliteOptions conv = window(false, 1);
    conv.activation = TfliteActivation::relu6;
    // Without padding a 3 wide filter fits 8 - 3 + 1 = 6 times.
    const int c = g.next({1, 6, 6, 4}, conv2d, {x, g.halves({4, 3, 3, 3}), g.halves({4})}, conv);
    const int m = g.next({1, 4}, mean, {c, g.ints({1, 2})});
    const int joints = g.next({1, 6}, fullyConnected, {m, g.floats({6, 4}), g.floats({6})});
    // The -1 stands for an absent bias, so this layer covers the optional input.
    const int presence = g.next({1, 1}, fullyConnected, {m, g.floats({1, 4}), -1});
    const int probability = g.next({1, 1}, logistic, {presence});
    g.model.outputs = {joints, probability};
    return g.model;
}

} // namespace SmallModels
