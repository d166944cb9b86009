/*
 * Decides whether a parsed model's graph is one the hand networks can run, and says why when it is
 * not. checkGraph walks the operators in their stored order, has OperatorShapes derive each output
 * shape from the inputs and options, and compares it with the declared one. Any broken rule throws
 * Wrong, which gains the operator's number on the way up and becomes a plain string in problem.
 * Tensor numbers index model.tensors directly, so the model must already hold them in range; in an
 * operator's input list a negative number means an input left out.
 */
#include "platform/handpose/TfliteGraphCheck.h"

#include <algorithm>
#include <cstdint>
#include <climits>

namespace {

using Shape = std::vector<int>;

// Bounds well above what the hand models use (ranks up to 4, windows and
// strides up to 5, 2.1 M computed values in all) and far below what could
// exhaust memory or overflow a size.
constexpr size_t maxRank = 4;
// Limits the input picture's sides, each padding amount, resize targets and the depth multiplier.
// Its square, 16,777,216, limits a joined dimension and still fits an int.
constexpr int maxSide = 4096;
// Limits filter, stride and dilation alike, so a dilated window reaches at most 63 · 64 + 1 = 4033
// values.
constexpr int maxWindow = 64;
constexpr int64_t maxComputedValues = int64_t(1) << 25;

// Thrown by the checks below and caught within this code: once to put the operator's number in
// front, and once in problem.
struct Wrong
{
    std::string reason;
};

// The number of values of a shape, or -1 when a dimension is negative or the
// count is beyond any tensor's (a new shape read from a constant may say
// anything).
int64_t elements(const Shape &shape)
{
    // Starting at 1 makes an empty shape count as one value, while a dimension of 0 makes the
    // count 0.
    int64_t n = 1;
    for (int d : shape) {
        // n is at most INT32_MAX before each multiplication, so the product of it and an int fits
        // 64 bits and can be compared afterwards.
        if (d < 0 || (n *= d) > INT32_MAX)
            return -1;
    }
    return n;
}

// Gives the form used in the reasons, such as [1,192,192,3].
std::string text(const Shape &shape)
{
    std::string s = "[";
    for (size_t i = 0; i < shape.size(); ++i)
        s += (i ? "," : "") + std::to_string(shape[i]);
    return s + "]";
}

// A tensor counts as constant when it carries data of its own, so one without data has to be the
// input or be written by an operator.
bool isConstant(const TfliteModel &model, int t)
{
    return !model.tensors[size_t(t)].data.empty();
}

// Reads an operator's inputs and options for the shape rules.
class OperatorShapes
{
public:
    OperatorShapes(const TfliteModel &model, const TfliteOperator &op) : m_model(model), m_op(op) {}

    // Derives the output shape from the inputs' declared shapes, or throws Wrong. checkGraph calls
    // it once the inputs are known to be ready, so those shapes were already checked if an
    // operator wrote them.
    Shape output() const
    {
        using namespace TfliteOp;
        const TfliteOptions &o = m_op.options;
        switch (m_op.code) {
        // Only half-precision weights stored in the model pass. The shape is unchanged, and
        // checkGraph leaves the result out of the computed values.
        case dequantize: {
            const int t = input(0);
            if (m_model.tensors[size_t(t)].type != TfliteType::float16 || !isConstant(m_model, t))
                throw Wrong{"it dequantizes what is not a float16 constant"};
            return shape(0);
        }
        case conv2d: {
            // For example, input [1,192,192,3] with weights [32,5,5,3], stride 2 and same padding
            // gives [1,96,96,32].
            const Shape x = image(0), w = shape(1); // weights O, H, W, I
            if (w.size() != 4 || w[3] != x[3])
                throw Wrong{"its weights " + text(w) + " do not fit its input " + text(x)};
            bias(w[0]);
            return {x[0], window(x[1], w[1], o.strideH, o.dilationH), window(x[2], w[2], o.strideW, o.dilationW), w[0]};
        }
        case depthwiseConv2d: {
            const Shape x = image(0), w = shape(1); // weights 1, H, W, C × multiplier
            // The product is taken in 64 bits because channels times multiplier could pass the
            // range of int.
            if (o.depthMultiplier < 1 || o.depthMultiplier > maxSide || w.size() != 4 || w[0] != 1
                || int64_t(w[3]) != int64_t(x[3]) * o.depthMultiplier)
                throw Wrong{"its weights " + text(w) + " do not fit its input " + text(x)};
            bias(w[3]);
            return {x[0], window(x[1], w[1], o.strideH, o.dilationH), window(x[2], w[2], o.strideW, o.dilationW), w[3]};
        }
        case maxPool2d:
        case averagePool2d: {
            const Shape x = image(0);
            // Pooling has no dilation, hence the fixed 1, and it keeps the channel count.
            return {x[0], window(x[1], o.filterH, o.strideH, 1), window(x[2], o.filterW, o.strideW, 1), x[3]};
        }
        case add:
            return broadcast(shape(0), shape(1));
        case prelu: {
            const Shape x = image(0);
            // Only the number of slopes counts, not their layout: [1,1,32] and [32] both fit 32
            // channels.
            if (elements(shape(1)) != x[3])
                throw Wrong{"it has not one slope per channel"};
            return x;
        }
        case logistic:
        case relu:
        case relu6:
            return shape(0);
        case pad: {
            Shape out = shape(0);
            // Padding {0,0, 0,0, 0,0, 0,32} turns [1,96,96,32] into [1,96,96,64], so channels may
            // be padded as well as height and width.
            const std::vector<int> p = ints(1); // before, after for each dimension
            if (p.size() != 2 * out.size())
                throw Wrong{"its padding does not match its input's rank"};
            for (size_t d = 0; d < out.size(); ++d) {
                if (p[2 * d] < 0 || p[2 * d + 1] < 0 || p[2 * d] > maxSide || p[2 * d + 1] > maxSide)
                    throw Wrong{"its padding is out of bounds"};
                out[d] += p[2 * d] + p[2 * d + 1];
            }
            return out;
        }
        case resizeBilinear: {
            const Shape x = image(0);
            const std::vector<int> size = ints(1);
            if (size.size() != 2 || size[0] < 1 || size[1] < 1 || size[0] > maxSide || size[1] > maxSide)
                throw Wrong{"it resizes to no size or out of bounds"};
            return {x[0], size[0], size[1], x[3]};
        }
        case reshape: {
            const Shape x = shape(0);
            // The new shape is the second input where there is one; the
            // declared output otherwise. Either way no value is lost or added.
            Shape out = m_op.inputs.size() > 1 && m_op.inputs[1] >= 0 ? ints(1) : declared();
            // One -1 stands for whatever size is left over. Only the first is replaced, so a
            // second one makes elements return -1 and the shape is refused.
            const auto unknown = std::find(out.begin(), out.end(), -1);
            if (unknown != out.end()) {
                *unknown = 1;
                // With the placeholder set to 1 this is the product of the other dimensions:
                // [1,24,24,36] holds 20736 values, so [1,-1,18] becomes [1,1152,18]. Testing rest
                // first also keeps a zero from reaching the division.
                const int64_t rest = elements(out);
                if (rest <= 0 || elements(x) % rest != 0)
                    throw Wrong{"its new shape does not divide its input"};
                *unknown = int(elements(x) / rest);
            }
            if (std::any_of(out.begin(), out.end(), [](int d) { return d < 1; }) || elements(out) != elements(x))
                throw Wrong{"it reshapes " + text(x) + " to " + text(out)};
            return out;
        }
        case fullyConnected: {
            // The input is read as rows of the weights' width.
            const Shape x = shape(0), w = shape(1); // weights O, I
            // The width must be positive before it divides. An input [1,1,1,1152] with weights
            // [63,1152] is one row and gives [1,63].
            if (w.size() != 2 || w[1] < 1 || elements(x) % w[1] != 0)
                throw Wrong{"its weights " + text(w) + " do not fit its input " + text(x)};
            bias(w[0]);
            return {int(elements(x) / w[1]), w[0]};
        }
        case mean: {
            const Shape x = image(0);
            // The axes must be listed exactly as 1, 2; the same axes in another order or counted
            // from the end are refused.
            if (ints(1) != std::vector<int>{1, 2})
                throw Wrong{"it averages over other axes than height and width"};
            return o.keepDims ? Shape{x[0], 1, 1, x[3]} : Shape{x[0], x[3]};
        }
        case concatenation: {
            Shape out = shape(0);
            // A negative axis counts from the end: -1 at rank 4 is 3.
            const int axis = o.axis < 0 ? o.axis + int(out.size()) : o.axis;
            if (axis < 0 || axis >= int(out.size()))
                throw Wrong{"it joins along a missing axis"};
            for (size_t k = 1; k < m_op.inputs.size(); ++k) {
                const Shape part = shape(k);
                Shape rest = part;
                if (part.size() != out.size())
                    throw Wrong{"it joins tensors of different ranks"};
                // Levelling the joined dimension first leaves the comparison to the other ones:
                // [1,1152,18] and [1,864,18] join along axis 1 to [1,2016,18].
                rest[size_t(axis)] = out[size_t(axis)];
                if (rest != out)
                    throw Wrong{"it joins " + text(part) + " to " + text(out)};
                // Adding in 64 bits lets the limit be tested before the int sum below is made.
                if (int64_t(out[size_t(axis)]) + part[size_t(axis)] > maxSide * maxSide)
                    throw Wrong{"it joins more than a hand model could need"};
                out[size_t(axis)] += part[size_t(axis)];
            }
            return out;
        }
        default:
            throw Wrong{"its kind (" + std::to_string(m_op.code) + ") is not supported"};
        }
    }

private:
    // Turns an operator's k-th input into a tensor number; an input that is absent or marked as
    // left out is an error here, so optional inputs must be tested before the call.
    int input(size_t k) const
    {
        if (k >= m_op.inputs.size() || m_op.inputs[k] < 0)
            throw Wrong{"an input is missing"};
        return m_op.inputs[k];
    }

    const Shape &shape(size_t k) const { return m_model.tensors[size_t(input(k))].shape; }

    // Serves a reshape without a shape input. The declared shape then comes back as the result, so
    // the real test is that its value count equals the input's.
    const Shape &declared() const
    {
        if (m_op.outputs.empty())
            throw Wrong{"it has no output"};
        return m_model.tensors[size_t(m_op.outputs[0])].shape;
    }

    // A 4-D NHWC input.
    const Shape &image(size_t k) const
    {
        const Shape &x = shape(k);
        if (x.size() != 4)
            throw Wrong{"its input " + text(x) + " is not an image"};
        return x;
    }

    std::vector<int> ints(size_t k) const
    {
        const std::optional<std::vector<int>> values = m_model.ints(input(k));
        if (!values)
            throw Wrong{"its input " + std::to_string(input(k)) + " is not an int32 constant"};
        return *values;
    }

    // The third input is optional. When present its shape must be exactly [channels]; [1,channels]
    // is refused.
    void bias(int channels) const
    {
        if (m_op.inputs.size() > 2 && m_op.inputs[2] >= 0 && shape(2) != Shape{channels})
            throw Wrong{"its bias " + text(shape(2)) + " is not one value per output channel"};
    }

    // The output size of a window sliding over `size` values.
    int window(int size, int filter, int stride, int dilation) const
    {
        if (filter < 1 || stride < 1 || dilation < 1 || filter > maxWindow || stride > maxWindow
            || dilation > maxWindow)
            throw Wrong{"its window, stride or dilation is out of bounds"};
        // Same padding rounds size / stride up whatever the filter: 192 by 2 gives 96, and 5 by 2
        // gives 3.
        if (m_op.options.samePadding)
            return (size + stride - 1) / stride;
        // Without padding the whole dilated window must fit: filter 3 with dilation 2 reaches 5
        // values, so 24 values at stride 2 give (24 - 5) / 2 + 1 = 10.
        const int reach = (filter - 1) * dilation + 1;
        if (size < reach)
            throw Wrong{"its window is larger than its input"};
        return (size - reach) / stride + 1;
    }

    static Shape broadcast(Shape a, Shape b)
    {
        if (a.size() < b.size())
            std::swap(a, b);
        // After the swap b has the lower rank and gets leading ones, so dimensions line up from
        // the last: [32] becomes [1,1,1,32] beside [1,24,24,32].
        b.insert(b.begin(), a.size() - b.size(), 1);
        for (size_t d = 0; d < a.size(); ++d) {
            if (a[d] != b[d] && a[d] != 1 && b[d] != 1)
                throw Wrong{"it adds " + text(a) + " to " + text(b)};
            a[d] = std::max(a[d], b[d]);
        }
        return a;
    }

    // Held by reference, so both must outlive this object; checkGraph uses it as a temporary
    // within one statement.
    const TfliteModel &m_model;
    const TfliteOperator &m_op;
};

// Applied to the graph's input and to each output except a dequantized one: float32, rank 1 to 4,
// and no dimension below 1.
void checkComputed(const TfliteTensor &tensor, int t)
{
    if (tensor.type != TfliteType::float32)
        throw Wrong{"tensor " + std::to_string(t) + " is computed but not float32"};
    if (tensor.shape.empty() || tensor.shape.size() > maxRank
        || std::any_of(tensor.shape.begin(), tensor.shape.end(), [](int d) { return d < 1; }))
        throw Wrong{"tensor " + std::to_string(t) + " has the shape " + text(tensor.shape)};
}

void checkGraph(const TfliteModel &model)
{
    if (model.inputs.size() != 1)
        throw Wrong{"the graph has not exactly one input"};
    const int input = model.inputs[0];
    const Shape &inputShape = model.tensors[size_t(input)].shape;
    if (isConstant(model, input) || inputShape.size() != 4 || inputShape[0] != 1 || inputShape[3] != 3
        || inputShape[1] < 1 || inputShape[2] < 1 || inputShape[1] > maxSide || inputShape[2] > maxSide)
        throw Wrong{"the graph's input " + text(inputShape) + " is not one RGB image"};
    checkComputed(model.tensors[size_t(input)], input);

    // Which operator writes each tensor; the input and constants are there
    // from the start.
    std::vector<int> writer(model.tensors.size(), -1);
    // ready says a tensor may be read; writer says which operator produced it, with -1 for the
    // input and constants. Both are needed to tell a double write from a write over given data.
    std::vector<bool> ready(model.tensors.size(), false);
    ready[size_t(input)] = true;
    for (size_t t = 0; t < model.tensors.size(); ++t)
        ready[t] = ready[t] || isConstant(model, int(t));

    // The input counts too. A 4096 × 4096 × 3 picture passes the side limit, yet its 50,331,648
    // values alone exceed the total of 33,554,432.
    int64_t computed = elements(inputShape);
    for (size_t i = 0; i < model.operators.size(); ++i) {
        const TfliteOperator &op = model.operators[i];
        const std::string name = "operator " + std::to_string(i);
        try {
            // Operators must be stored in an order they can run in. As the output is marked ready
            // only at the end of the step, an operator reading its own output is refused here as
            // well.
            for (int t : op.inputs)
                if (t >= 0 && !ready[size_t(t)])
                    throw Wrong{"it reads tensor " + std::to_string(t) + " before any operator writes it"};
            if (op.outputs.size() != 1)
                throw Wrong{"it has not exactly one output"};
            const int out = op.outputs[0];
            if (writer[size_t(out)] >= 0)
                throw Wrong{"it writes tensor " + std::to_string(out) + ", which operator "
                            + std::to_string(writer[size_t(out)]) + " writes already"};
            if (ready[size_t(out)])
                throw Wrong{"it writes tensor " + std::to_string(out) + ", which is the input or a constant"};
            const Shape shape = OperatorShapes(model, op).output();
            const TfliteTensor &tensor = model.tensors[size_t(out)];
            // Later operators derive their shapes from this declared one, so it has to be right
            // before the tensor is marked ready.
            if (shape != tensor.shape)
                throw Wrong{"its output tensor " + std::to_string(out) + " is declared " + text(tensor.shape)
                            + " but its inputs give " + text(shape)};
            if (op.code != TfliteOp::dequantize) {
                checkComputed(tensor, out);
                computed += elements(shape);
            }
            writer[size_t(out)] = int(i);
            ready[size_t(out)] = true;
        } catch (const Wrong &wrong) {
            // Adds the place to the reason, as in "operator 3: its window is larger than its
            // input".
            throw Wrong{name + ": " + wrong.reason};
        }
        if (computed > maxComputedValues)
            throw Wrong{"the graph computes more values than a hand model could need"};
    }
    // The writer is tested first because -1 must not index the operators. A dequantized constant
    // does not count as a result.
    for (int t : model.outputs)
        if (writer[size_t(t)] < 0 || model.operators[size_t(writer[size_t(t)])].code == TfliteOp::dequantize)
            throw Wrong{"the graph's output tensor " + std::to_string(t) + " is not computed"};

    // XNNPACK gives no memory to a value nothing reads, yet still runs the
    // operator that writes it.
    std::vector<bool> used(model.tensors.size(), false);
    // Inputs of every operator count as uses, and so do the graph's own outputs, which need no
    // reader inside it.
    for (const TfliteOperator &op : model.operators)
        for (int t : op.inputs)
            if (t >= 0)
                used[size_t(t)] = true;
    for (int t : model.outputs)
        used[size_t(t)] = true;
    // Unread dequantized constants are let through. outputs[0] exists because the loop above
    // refused operators without exactly one output.
    for (size_t i = 0; i < model.operators.size(); ++i)
        if (model.operators[i].code != TfliteOp::dequantize && !used[size_t(model.operators[i].outputs[0])])
            throw Wrong{"operator " + std::to_string(i) + ": nothing reads its output tensor "
                        + std::to_string(model.operators[i].outputs[0])};
}

} // namespace

namespace TfliteGraphCheck {

// Returns nothing when the graph passes, otherwise the first broken rule found. Only Wrong is
// caught, so other exceptions, such as a failed allocation, reach the caller.
std::optional<std::string> problem(const TfliteModel &model)
{
    try {
        checkGraph(model);
        return std::nullopt;
    } catch (const Wrong &wrong) {
        return wrong.reason;
    }
}

} // namespace TfliteGraphCheck
