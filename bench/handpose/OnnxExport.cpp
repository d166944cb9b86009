/*
 * Translates a TensorFlow Lite model one operator at a time. Writer takes the operators in their
 * stored order, turns each into ONNX nodes and constants, and records the name and axis order of
 * the result under its tensor index, where later operators find it. Nodes and constants gather in
 * one graph message, which is wrapped into a model at the end. Message produces the protobuf bytes
 * directly, with no protobuf library. A case the translation turns down throws, and the public
 * function at the end converts that into an empty result and a reason, so a half-built graph is
 * not returned.
 */
#include "OnnxExport.h"

#include <array>
#include <cstring>
#include <map>

namespace {

// Thrown from deep inside Writer to give up on the model. It does not derive from std::exception,
// so it needs its own catch.
struct NotWritten
{
    std::string reason;
};

// Protocol buffer wire format: just what ONNX's messages need.
class Message
{
public:
    Message &varint(int field, uint64_t v)
    {
        key(field, 0);
        raw(v);
        return *this;
    }
    // Length-delimited field: key, byte count, then the bytes. Strings, raw tensor data and nested
    // messages all take this form, so a nested message must be complete before it is added to its
    // parent.
    Message &bytes(int field, const void *data, size_t size)
    {
        key(field, 2);
        raw(size);
        const auto *p = static_cast<const uint8_t *>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return *this;
    }
    Message &text(int field, const std::string &s) { return bytes(field, s.data(), s.size()); }
    Message &message(int field, const Message &m) { return bytes(field, m.m_bytes.data(), m.m_bytes.size()); }
    Message &fixed32(int field, float f)
    {
        key(field, 5);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(u >> (8 * i)));
        return *this;
    }
    const std::vector<uint8_t> &data() const { return m_bytes; }

private:
    // The field number sits above three bits of wire type: field 1 with type 2 gives 1 << 3 | 2 =
    // 10. The key is itself a varint, so fields from 16 up take two bytes.
    void key(int field, int type) { raw(uint64_t(field) << 3 | uint64_t(type)); }
    // Seven bits per byte, lowest first, with the top bit set on each byte but the last: 300
    // becomes 0xAC 0x02. Zero still writes one byte, and a negative number cast to 64 bits takes
    // ten.
    void raw(uint64_t v)
    {
        while (v >= 0x80) {
            m_bytes.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        m_bytes.push_back(uint8_t(v));
    }
    std::vector<uint8_t> m_bytes;
};

constexpr int onnxFloat = 1, onnxInt64 = 7;

// Field 20 states the attribute's type (2 integer, 3 string, 7 list of integers) and must match
// the field the value was put in, or a reader looks in the wrong place.
Message attribute(const std::string &name, int64_t i)
{
    return Message().text(1, name).varint(3, uint64_t(i)).varint(20, 2);
}
Message attribute(const std::string &name, const std::vector<int64_t> &ints)
{
    Message m;
    m.text(1, name);
    for (int64_t v : ints)
        m.varint(8, uint64_t(v));
    return m.varint(20, 7);
}
Message attribute(const std::string &name, const std::string &s)
{
    return Message().text(1, name).text(4, s).varint(20, 3);
}

// Built from the inside out: dimensions into a shape, the shape into a tensor type, that into a
// type, and this beside the name. The element type is float for all graph inputs and outputs.
Message valueInfo(const std::string &name, const std::vector<int> &shape)
{
    Message dims;
    for (int d : shape)
        dims.message(1, Message().varint(1, uint64_t(d)));
    Message tensor;
    tensor.varint(1, onnxFloat).message(2, dims);
    return Message().text(1, name).message(2, Message().message(1, tensor));
}

// Good for one write() call, since the graph and the value table keep growing. It holds the model
// by reference, so the model must outlive it.
class Writer
{
public:
    explicit Writer(const TfliteModel &model) : m_model(model) {}

    std::vector<uint8_t> write()
    {
        // A model without inputs makes at() throw std::out_of_range, which ends as an error text
        // for the caller.
        const int input = m_model.inputs.at(0);
        const std::vector<int> &inputShape = shape(input);
        if (inputShape.size() != 4)
            throw NotWritten{"an input that is not an image"};
        m_graph.message(11, valueInfo("input", inputShape));
        // The graph's input stays NHWC; this first node turns, say, 1×192×192×3 into 1×3×192×192,
        // and operators reading the input tensor get the turned value.
        m_values[input] = {node("Transpose", {"input"}, {attribute("perm", std::vector<int64_t>{0, 3, 1, 2})}), true};
        for (const TfliteOperator &op : m_model.operators)
            add(op);
        // The final node of each output carries the public name "output0", "output1" and so on. A
        // value that needs no turning still passes through Identity, because its own name was
        // fixed when its node was written.
        for (size_t i = 0; i < m_model.outputs.size(); ++i) {
            const int t = m_model.outputs[i];
            const Value v = value(t);
            const std::string name = "output" + std::to_string(i);
            if (v.nchw)
                node("Transpose", {v.name}, {attribute("perm", std::vector<int64_t>{0, 2, 3, 1})}, name);
            else
                node("Identity", {v.name}, {}, name);
            m_graph.message(12, valueInfo(name, shape(t)));
        }
        m_graph.text(2, "hand");
        Message model;
        model.varint(1, 7).text(2, "korvani-bench").message(7, m_graph);
        // The opset fixes the form of the nodes below: in version 13 Clip, Pad and Reshape take
        // their amounts as inputs, while ReduceMean still takes its axes as an attribute.
        model.message(8, Message().text(1, "").varint(2, 13));
        return model.data();
    }

private:
    // nchw is true when the ONNX value's axes are ordered differently from the model's tensor, so
    // an axis number has to be mapped before use.
    struct Value
    {
        std::string name;
        bool nchw = false;
    };

    // The order is the model's own, whatever the layout of the ONNX value: for an image, index 3
    // is the channels.
    const std::vector<int> &shape(int t) const { return m_model.tensors[size_t(t)].shape; }

    // Only the graph input and operator results are in the table. A constant used where a computed
    // value is expected therefore fails here too.
    Value value(int t) const
    {
        const auto it = m_values.find(t);
        if (it == m_values.end())
            throw NotWritten{"tensor " + std::to_string(t) + " is read before it is written"};
        return it->second;
    }

    // Appends a node and returns its output's name, which also names the node. Callers chain nodes
    // by passing that name on. An empty string among the inputs marks an optional input as left
    // out.
    std::string node(const std::string &type, const std::vector<std::string> &inputs,
                     const std::vector<Message> &attributes, std::string output = {})
    {
        if (output.empty())
            output = "v" + std::to_string(m_serial++);
        Message n;
        for (const std::string &i : inputs)
            n.text(1, i);
        n.text(2, output).text(3, output).text(4, type);
        for (const Message &a : attributes)
            n.message(5, a);
        m_graph.message(1, n);
        return output;
    }

    // Stores the floats as raw bytes in memory order, which ONNX reads as little-endian. Empty
    // dims make a scalar, which is what Clip needs for its bounds.
    std::string initializer(const std::vector<int64_t> &dims, const std::vector<float> &values)
    {
        const std::string name = "c" + std::to_string(m_serial++);
        Message t;
        for (int64_t d : dims)
            t.varint(1, uint64_t(d));
        t.varint(2, onnxFloat).text(8, name).bytes(9, values.data(), values.size() * sizeof(float));
        m_graph.message(5, t);
        return name;
    }

    std::string integers(const std::vector<int64_t> &values)
    {
        const std::string name = "c" + std::to_string(m_serial++);
        Message t;
        t.varint(1, values.size()).varint(2, onnxInt64).text(8, name);
        t.bytes(9, values.data(), values.size() * sizeof(int64_t));
        m_graph.message(5, t);
        return name;
    }

    std::vector<float> floats(int t) const
    {
        const std::optional<std::vector<float>> v = m_model.floats(t);
        if (!v)
            throw NotWritten{"tensor " + std::to_string(t) + " is not a float constant"};
        return *v;
    }

    // Returns the name of the value to use from here on: x itself when there is no activation,
    // otherwise the output of an added node. ReLU6 has no ONNX operator of its own, so it becomes
    // a Clip to [0, 6].
    std::string activation(const std::string &x, int kind)
    {
        if (kind == TfliteActivation::none)
            return x;
        if (kind == TfliteActivation::relu)
            return node("Relu", {x}, {});
        if (kind == TfliteActivation::relu6)
            return node("Clip", {x, initializer({}, {0.0f}), initializer({}, {6.0f})}, {});
        throw NotWritten{"an unknown activation"};
    }

    // TensorFlow's SAME padding as explicit pads (the odd one after).
    std::vector<int64_t> pads(const std::vector<int> &x, int kh, int kw, const TfliteOptions &o) const
    {
        if (!o.samePadding)
            return {0, 0, 0, 0};
        // The output size is the input divided by the stride, rounded up, and the padding is what
        // the last window lacks. Size 192, kernel 3, stride 2: 96 outputs reach 95 · 2 + 3 = 193,
        // so one pixel is added. A kernel smaller than its stride could give a negative number,
        // hence the max.
        const auto total = [](int size, int k, int s, int d) {
            const int out = (size + s - 1) / s;
            return std::max(0, (out - 1) * s + (k - 1) * d + 1 - size);
        };
        const int h = total(x[1], kh, o.strideH, o.dilationH), w = total(x[2], kw, o.strideW, o.dilationW);
        // ONNX lists all the starts before the ends: top, left, bottom, right. The example's
        // single pixel splits into 0 before and 1 after.
        return {h / 2, w / 2, h - h / 2, w - w / 2};
    }

    // Writes the nodes for one operator and records its first output. Operators must come in
    // running order, since their inputs are looked up among earlier results.
    void add(const TfliteOperator &op)
    {
        const TfliteOptions &o = op.options;
        const int out = op.outputs.at(0);
        const auto in = [&](size_t i) { return op.inputs.at(i); };
        switch (op.code) {
        // Writes no node and records no value. An operator that wants the result as a constant
        // asks the model through floats(); one that wants it as a computed value is refused by
        // value().
        case TfliteOp::dequantize:
            return;
        case TfliteOp::conv2d:
        case TfliteOp::depthwiseConv2d: {
            const bool depthwise = op.code == TfliteOp::depthwiseConv2d;
            const std::vector<int> &x = shape(in(0)), &w = shape(in(1));
            const std::vector<float> v = floats(in(1));
            // A plain filter is stored as outputs × height × width × inputs, a depthwise one as 1
            // × height × width × outputs. ONNX wants outputs × inputs per group × height × width
            // for both, and a depthwise group has one input.
            const int kh = w[1], kw = w[2], outputs = depthwise ? w[3] : w[0], wi = depthwise ? 1 : x[3];
            std::vector<float> oihw(v.size());
            // Only the order of the weights changes. With a plain 3×3 kernel and 2 inputs, output
            // 1, row 0, column 1, input 1 moves from ((1·3+0)·3+1)·2+1 = 21 to ((1·2+1)·3+0)·3+1 =
            // 28.
            for (int oc = 0; oc < outputs; ++oc)
                for (int y = 0; y < kh; ++y)
                    for (int xk = 0; xk < kw; ++xk)
                        for (int ic = 0; ic < wi; ++ic)
                            oihw[((size_t(oc) * wi + ic) * kh + y) * kw + xk] =
                                v[depthwise ? (size_t(y) * kw + xk) * outputs + oc
                                            : ((size_t(oc) * kh + y) * kw + xk) * wi + ic];
            std::vector<std::string> inputs = {value(in(0)).name, initializer({outputs, wi, kh, kw}, oihw)};
            // The bias is optional: it may be missing from the list or have a negative index.
            if (op.inputs.size() > 2 && op.inputs[2] >= 0)
                inputs.push_back(initializer({outputs}, floats(op.inputs[2])));
            // One group per input channel is what makes a Conv depthwise; a depth multiplier shows
            // only as more outputs than groups.
            const std::string y =
                node("Conv", inputs,
                     {attribute("kernel_shape", std::vector<int64_t>{kh, kw}),
                      attribute("strides", std::vector<int64_t>{o.strideH, o.strideW}),
                      attribute("dilations", std::vector<int64_t>{o.dilationH, o.dilationW}),
                      attribute("pads", pads(x, kh, kw, o)), attribute("group", int64_t(depthwise ? x[3] : 1))});
            m_values[out] = {activation(y, o.activation), true};
            return;
        }
        case TfliteOp::maxPool2d: {
            const std::string y = node("MaxPool", {value(in(0)).name},
                                       {attribute("kernel_shape", std::vector<int64_t>{o.filterH, o.filterW}),
                                        attribute("strides", std::vector<int64_t>{o.strideH, o.strideW}),
                                        attribute("pads", pads(shape(in(0)), o.filterH, o.filterW,
                                                               [&] {
                                                                   // Pooling windows have no gaps, but pads() reads the
                                                                   // dilation, so it is set to 1 here to make the reach
                                                                   // equal to the filter size.
                                                                   TfliteOptions p = o;
                                                                   p.dilationH = p.dilationW = 1;
                                                                   return p;
                                                               }()))});
            m_values[out] = {activation(y, o.activation), true};
            return;
        }
        case TfliteOp::prelu: {
            // The slopes are shaped channels × 1 × 1 because ONNX lines shapes up from the right:
            // against N×C×H×W this gives one slope per channel.
            const int channels = shape(in(0))[3];
            m_values[out] = {node("PRelu", {value(in(0)).name, initializer({channels, 1, 1}, floats(in(1)))}, {}),
                             true};
            return;
        }
        case TfliteOp::add: {
            const Value a = value(in(0)), b = value(in(1));
            // Broadcasting is refused: ONNX would line up the axes of its own layout, which need
            // not be the ones the model meant.
            if (a.nchw != b.nchw || shape(in(0)) != shape(in(1)))
                throw NotWritten{"an addition of different shapes"};
            m_values[out] = {activation(node("Add", {a.name, b.name}, {}), o.activation), a.nchw};
            return;
        }
        case TfliteOp::pad: {
            const std::optional<std::vector<int>> p = m_model.ints(in(1));
            if (!p || p->size() != 8)
                throw NotWritten{"a padding of other than an image"};
            const std::vector<int> &q = *p; // NHWC (before, after) pairs
            // Regroups the pairs as all starts, then all ends, in N, C, H, W order. One row below
            // and one column to the right, {0,0, 0,1, 0,1, 0,0}, becomes {0,0,0,0, 0,0,1,1}.
            const std::string pads = integers({q[0], q[6], q[2], q[4], q[1], q[7], q[3], q[5]});
            m_values[out] = {node("Pad", {value(in(0)).name, pads}, {attribute("mode", std::string("constant"))}),
                             true};
            return;
        }
        case TfliteOp::resizeBilinear: {
            // The target size comes from the output tensor's shape, reordered to NCHW. Resize's
            // region and scales inputs are left empty because the sizes input decides alone.
            const std::vector<int> &r = shape(out);
            const std::string sizes = integers({r[0], r[3], r[1], r[2]});
            const std::string mode = o.alignCorners ? "align_corners" : o.halfPixelCenters ? "half_pixel" : "asymmetric";
            m_values[out] = {node("Resize", {value(in(0)).name, "", "", sizes},
                                  {attribute("mode", std::string("linear")),
                                   attribute("coordinate_transformation_mode", mode)}),
                             true};
            return;
        }
        case TfliteOp::reshape: {
            // A reshape keeps the order of the elements, so it must see them as NHWC. Flattening a
            // 1×2×2×3 image in NCHW would start with four values of channel 0 instead of the first
            // pixel's three channels. A 4-D result is turned back to NCHW for the operators after
            // it.
            Value x = value(in(0));
            std::string name = x.name;
            if (x.nchw)
                name = node("Transpose", {name}, {attribute("perm", std::vector<int64_t>{0, 2, 3, 1})});
            const std::vector<int> &r = shape(out);
            name = node("Reshape", {name, integers(std::vector<int64_t>(r.begin(), r.end()))}, {});
            if (r.size() == 4)
                name = node("Transpose", {name}, {attribute("perm", std::vector<int64_t>{0, 3, 1, 2})});
            m_values[out] = {name, r.size() == 4};
            return;
        }
        case TfliteOp::concatenation: {
            std::vector<std::string> names;
            bool nchw = false;
            // The inputs must share one layout, since the axis is mapped once for all of them.
            for (int t : op.inputs) {
                names.push_back(value(t).name);
                nchw = value(t).nchw;
            }
            const int rank = int(shape(out).size());
            // A negative axis counts from the end: -1 of a 4-D tensor is 3, the channels, which
            // the table below maps to axis 1 in NCHW.
            int axis = o.axis < 0 ? o.axis + rank : o.axis;
            if (nchw)
                axis = std::array<int, 4>{0, 2, 3, 1}[size_t(axis)];
            m_values[out] = {node("Concat", names, {attribute("axis", int64_t(axis))}), nchw};
            return;
        }
        case TfliteOp::fullyConnected: {
            // Flattens to rows of w[1] inputs, in NHWC order because the weights were laid out for
            // it; -1 leaves the number of rows to be worked out.
            Value x = value(in(0));
            std::string name = x.name;
            if (x.nchw)
                name = node("Transpose", {name}, {attribute("perm", std::vector<int64_t>{0, 2, 3, 1})});
            const std::vector<int> &w = shape(in(1));
            name = node("Reshape", {name, integers({-1, w[1]})}, {});
            std::vector<std::string> inputs = {name, initializer({w[0], w[1]}, floats(in(1)))};
            if (op.inputs.size() > 2 && op.inputs[2] >= 0)
                inputs.push_back(initializer({w[0]}, floats(op.inputs[2])));
            // The weights are stored as outputs × inputs, while Gemm multiplies by inputs ×
            // outputs, so transB turns them without copying.
            m_values[out] = {activation(node("Gemm", inputs, {attribute("transB", int64_t(1))}), o.activation),
                             false};
            return;
        }
        // Axes 2 and 3 are height and width in NCHW. If they are kept, the result is still a 4-D
        // image; if dropped, it is N×C and has no layout left to undo.
        case TfliteOp::mean: {
            const std::string y = node("ReduceMean", {value(in(0)).name},
                                       {attribute("axes", std::vector<int64_t>{2, 3}),
                                        attribute("keepdims", int64_t(o.keepDims ? 1 : 0))});
            m_values[out] = {y, o.keepDims};
            return;
        }
        case TfliteOp::logistic:
            // Works on each element alone, so the input's layout carries over to the result.
            m_values[out] = {node("Sigmoid", {value(in(0)).name}, {}), value(in(0)).nchw};
            return;
        case TfliteOp::relu:
        case TfliteOp::relu6:
            m_values[out] = {activation(value(in(0)).name, op.code == TfliteOp::relu ? TfliteActivation::relu
                                                                                     : TfliteActivation::relu6),
                             value(in(0)).nchw};
            return;
        default:
            throw NotWritten{"the operator kind " + std::to_string(op.code)};
        }
    }

    const TfliteModel &m_model;
    Message m_graph;
    std::map<int, Value> m_values;
    // Shared by values ("v") and constants ("c"), so no number is used twice within a graph.
    int m_serial = 0;
};

} // namespace

namespace OnnxExport {

std::optional<std::vector<uint8_t>> write(const TfliteModel &model, std::string *error)
{
    try {
        return Writer(model).write();
    } catch (const NotWritten &e) {
        if (error)
            *error = e.reason;
    } catch (const std::exception &e) {
        // Reached by the at() calls in Writer, for example when an operator has fewer inputs than
        // its kind needs.
        if (error)
            *error = e.what();
    }
    return std::nullopt;
}

} // namespace OnnxExport
