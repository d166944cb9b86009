/*
 * Decodes a TensorFlow Lite flatbuffer into plain vectors of tensors and operators that later code
 * can walk without the file. TfliteModel::parse reads operator codes first, then tensors, then
 * operators, because each stage checks its indices against the lists built before it. The helpers
 * report nothing themselves: their loops stop once the reader is no longer ok, and parse turns
 * that into an error before it returns a model. Constant bytes are copied into the tensors, and
 * floats and ints later interpret them on request.
 */
#include "platform/handpose/TfliteModel.h"

#include "platform/handpose/FlatBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Field numbers of the schema's tables.
namespace ModelField { constexpr int operatorCodes = 1, subgraphs = 2, buffers = 4; }
namespace OperatorCodeField { constexpr int deprecatedBuiltinCode = 0, builtinCode = 3; }
namespace SubGraphField { constexpr int tensors = 0, inputs = 1, outputs = 2, operators = 3; }
namespace TensorField { constexpr int shape = 0, type = 1, buffer = 2, name = 3; }
namespace OperatorField { constexpr int opcodeIndex = 0, inputs = 1, outputs = 2, builtinOptions = 4; }
namespace BufferField { constexpr int data = 0, offset = 1, size = 2; }

// Big enough for any tensor of the hand models, small enough that a corrupted
// shape cannot ask for gigabytes.
constexpr int64_t maxElements = int64_t(1) << 26;

// The array holds five chars with its terminating zero, so the comparison in parse stops after
// four.
constexpr char signature[] = "TFL3";

// A failing reader ends the loop early and leaves a shortened list. The result therefore counts
// only once parse has seen fb.ok() after the call.
std::vector<int> readInts(FlatBuffer &fb, FlatBuffer::Pos table, int field)
{
    const FlatBuffer::Vector v = fb.vector(table, field, 4);
    std::vector<int> values;
    values.reserve(v.length);
    for (uint32_t i = 0; i < v.length && fb.ok(); ++i)
        values.push_back(fb.at<int32_t>(v, i));
    return values;
}

// Slot numbers belong to the option table of one operator kind, so the same number means different
// things in different cases. The third argument of each scalar call is the value used when the
// file leaves that field out.
TfliteOptions readOptions(FlatBuffer &fb, int code, FlatBuffer::Pos t)
{
    TfliteOptions o;
    // An operator without an option table keeps the defaults of TfliteOptions: strides and
    // dilations of 1 and no activation.
    if (t == 0)
        return o;
    const auto padding = [&](int field) { return fb.scalar<int8_t>(t, field, 0) == 0; }; // 0 = SAME
    switch (code) {
    case TfliteOp::conv2d:
        o.samePadding = padding(0);
        o.strideW = fb.scalar<int32_t>(t, 1, 1);
        o.strideH = fb.scalar<int32_t>(t, 2, 1);
        o.activation = fb.scalar<int8_t>(t, 3, 0);
        o.dilationW = fb.scalar<int32_t>(t, 4, 1);
        o.dilationH = fb.scalar<int32_t>(t, 5, 1);
        break;
    // The depth multiplier takes slot 3 here, which moves the activation and both dilations one
    // slot further than in conv2d. The two cases cannot share their code.
    case TfliteOp::depthwiseConv2d:
        o.samePadding = padding(0);
        o.strideW = fb.scalar<int32_t>(t, 1, 1);
        o.strideH = fb.scalar<int32_t>(t, 2, 1);
        o.depthMultiplier = fb.scalar<int32_t>(t, 3, 1);
        o.activation = fb.scalar<int8_t>(t, 4, 0);
        o.dilationW = fb.scalar<int32_t>(t, 5, 1);
        o.dilationH = fb.scalar<int32_t>(t, 6, 1);
        break;
    case TfliteOp::maxPool2d:
    case TfliteOp::averagePool2d:
        o.samePadding = padding(0);
        o.strideW = fb.scalar<int32_t>(t, 1, 1);
        o.strideH = fb.scalar<int32_t>(t, 2, 1);
        o.filterW = fb.scalar<int32_t>(t, 3, 1);
        o.filterH = fb.scalar<int32_t>(t, 4, 1);
        o.activation = fb.scalar<int8_t>(t, 5, 0);
        break;
    case TfliteOp::add:
    case TfliteOp::fullyConnected:
        o.activation = fb.scalar<int8_t>(t, 0, 0);
        break;
    case TfliteOp::concatenation:
        // The axis is kept as stored and may be negative. Whoever uses it has to add the tensor's
        // rank.
        o.axis = fb.scalar<int32_t>(t, 0, 0);
        o.activation = fb.scalar<int8_t>(t, 1, 0);
        break;
    case TfliteOp::resizeBilinear:
        o.alignCorners = fb.scalar<uint8_t>(t, 2, 0) != 0;
        o.halfPixelCenters = fb.scalar<uint8_t>(t, 3, 0) != 0;
        break;
    case TfliteOp::mean:
        o.keepDims = fb.scalar<uint8_t>(t, 0, 0) != 0;
        break;
    // Other kinds keep the defaults. What pad and reshape need, for example, is found in their
    // tensors rather than here.
    default:
        break;
    }
    return o;
}

// Rebuilds the number from sign, 5-bit exponent and 10-bit mantissa. For 0x3C00 the exponent is 15
// and the mantissa 0, so the last branch gives 1024 * 2^-10 = 1. For 0xC000 the exponent is 16 and
// the sign bit is set, which gives -2.
float halfToFloat(uint16_t h)
{
    const int exponent = (h >> 10) & 0x1f;
    const int mantissa = h & 0x3ff;
    float value;
    if (exponent == 0)
        value = std::ldexp(float(mantissa), -24); // subnormal
    else if (exponent == 31)
        value = mantissa ? std::nanf("") : INFINITY;
    else
        value = std::ldexp(float(mantissa | 0x400), exponent - 25);
    return (h & 0x8000) ? -value : value;
}

// Accepts -1 only where an input may be omitted. The sign is tested before the cast, since a
// negative index turned into size_t would become a huge number.
bool validIndex(int index, size_t count, bool optional)
{
    return (optional && index == -1) || (index >= 0 && size_t(index) < count);
}

// Lets parse record a reason and leave in a single return statement. A null `error` is allowed and
// drops the reason.
std::optional<TfliteModel> failure(std::string *error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

} // namespace

// A result of 0 makes parse refuse a constant of that type, while a computed tensor of an unknown
// type is still accepted.
size_t tfliteElementSize(int type)
{
    switch (type) {
    case TfliteType::float32:
    case TfliteType::int32:
        return 4;
    case TfliteType::float16:
        return 2;
    default:
        return 0;
    }
}

std::optional<TfliteModel> TfliteModel::parse(std::span<const uint8_t> bytes, std::string *error)
{
    // The first four bytes of a flatbuffer hold the root offset and the next four its identifier,
    // so eight bytes must exist before the comparison may look at them.
    if (bytes.size() < 8 || !std::equal(signature, signature + 4, bytes.begin() + 4))
        return failure(error, "not a TensorFlow Lite model (no TFL3 signature)");

    FlatBuffer fb(bytes);
    const FlatBuffer::Pos model = fb.root();

    // One entry is stored per table, in file order, because operators refer to their code by its
    // position in this list.
    std::vector<int> opcodes;
    const FlatBuffer::Vector codes = fb.vector(model, ModelField::operatorCodes, 4);
    for (uint32_t i = 0; i < codes.length && fb.ok(); ++i) {
        const FlatBuffer::Pos code = fb.tableAt(codes, i);
        // Newer writers keep the deprecated 8-bit field for small codes and
        // put the real one in the 32-bit field; the larger of the two counts.
        opcodes.push_back(std::max<int>(fb.scalar<int8_t>(code, OperatorCodeField::deprecatedBuiltinCode, 0),
                                        fb.scalar<int32_t>(code, OperatorCodeField::builtinCode, 0)));
    }

    const FlatBuffer::Vector buffers = fb.vector(model, ModelField::buffers, 4);
    const FlatBuffer::Vector subgraphs = fb.vector(model, ModelField::subgraphs, 4);
    // Checked before the first subgraph is fetched, so index 0 is known to exist.
    if (!fb.ok() || subgraphs.length == 0)
        return failure(error, "the model's tables are damaged");
    const FlatBuffer::Pos graph = fb.tableAt(subgraphs, 0);

    TfliteModel result;
    const FlatBuffer::Vector tensors = fb.vector(graph, SubGraphField::tensors, 4);
    for (uint32_t i = 0; i < tensors.length && fb.ok(); ++i) {
        const FlatBuffer::Pos t = fb.tableAt(tensors, i);
        TfliteTensor tensor;
        tensor.name = fb.string(t, TensorField::name);
        tensor.type = fb.scalar<int8_t>(t, TensorField::type, 0);
        tensor.shape = readInts(fb, t, TensorField::shape);
        int64_t elements = 1;
        // Both factors are at most 2^26 when they are multiplied, so the product is at most 2^52
        // and cannot overflow int64_t. A dimension of 0 is accepted and gives a tensor with no
        // elements; a negative one is refused.
        for (int d : tensor.shape) {
            if (d < 0 || d > maxElements || (elements *= d) > maxElements)
                return failure(error, "tensor " + std::to_string(i) + " has an invalid shape");
        }
        const uint32_t bufferIndex = fb.scalar<uint32_t>(t, TensorField::buffer, 0);
        // Buffer 0 stands for "no data" by the format's convention, so it is accepted even when
        // the buffer list is empty.
        if (bufferIndex >= buffers.length && bufferIndex != 0)
            return failure(error, "tensor " + std::to_string(i) + " refers to a missing buffer");
        if (bufferIndex != 0) {
            const FlatBuffer::Pos buffer = fb.tableAt(buffers, bufferIndex);
            std::span<const uint8_t> data = fb.bytes(fb.vector(buffer, BufferField::data, 1), 1);
            const uint64_t offset = fb.scalar<uint64_t>(buffer, BufferField::offset, 0);
            const uint64_t size = fb.scalar<uint64_t>(buffer, BufferField::size, 0);
            if (data.empty() && offset > 1) { // large models keep data after the flatbuffer
                // The size is compared with what remains after the offset. Adding the two 64-bit
                // values from the file instead could wrap around and pass.
                if (offset > bytes.size() || size > bytes.size() - offset)
                    return failure(error, "tensor " + std::to_string(i) + " has data outside the file");
                data = bytes.subspan(offset, size);
            }
            if (!data.empty()) {
                const size_t elementSize = tfliteElementSize(tensor.type);
                // A constant must fill its shape exactly: a float32 tensor of shape [2, 3] needs 6
                // * 4 = 24 bytes. floats and ints rely on this when they divide the byte count by
                // the element size.
                if (elementSize == 0 || data.size() != size_t(elements) * elementSize)
                    return failure(error, "tensor " + std::to_string(i) + " has data of the wrong size");
                // Copied, so the model stays usable after the caller's file bytes are gone.
                tensor.data.assign(data.begin(), data.end());
            }
        }
        result.tensors.push_back(std::move(tensor));
    }
    const size_t tensorCount = result.tensors.size();

    const FlatBuffer::Vector ops = fb.vector(graph, SubGraphField::operators, 4);
    for (uint32_t i = 0; i < ops.length && fb.ok(); ++i) {
        const FlatBuffer::Pos o = fb.tableAt(ops, i);
        TfliteOperator op;
        const uint32_t opcodeIndex = fb.scalar<uint32_t>(o, OperatorField::opcodeIndex, 0);
        if (opcodeIndex >= opcodes.size())
            return failure(error, "operator " + std::to_string(i) + " has an unknown operator code");
        op.code = opcodes[opcodeIndex];
        op.inputs = readInts(fb, o, OperatorField::inputs);
        op.outputs = readInts(fb, o, OperatorField::outputs);
        // Inputs may be -1 for an omitted optional one, so code that uses them as an index has to
        // test the sign first. Outputs get no such exception.
        for (int t : op.inputs)
            if (!validIndex(t, tensorCount, true))
                return failure(error, "operator " + std::to_string(i) + " reads a missing tensor");
        for (int t : op.outputs)
            if (!validIndex(t, tensorCount, false))
                return failure(error, "operator " + std::to_string(i) + " writes a missing tensor");
        op.options = readOptions(fb, op.code, fb.table(o, OperatorField::builtinOptions));
        result.operators.push_back(std::move(op));
    }

    result.inputs = readInts(fb, graph, SubGraphField::inputs);
    result.outputs = readInts(fb, graph, SubGraphField::outputs);
    // The loops above end quietly when the reader fails. Without this test a damaged file could
    // pass as a model with fewer tensors or operators.
    if (!fb.ok())
        return failure(error, "the model's tables are damaged");
    for (int t : result.inputs)
        if (!validIndex(t, tensorCount, false))
            return failure(error, "the graph's inputs refer to a missing tensor");
    for (int t : result.outputs)
        if (!validIndex(t, tensorCount, false))
            return failure(error, "the graph's outputs refer to a missing tensor");
    if (result.inputs.empty() || result.outputs.empty() || result.operators.empty())
        return failure(error, "the model has no graph to run");
    return result;
}

// Looks for the values in the tensor itself, then in the operator that produces it. The second
// search walks the operator list on each call, and both ways return a fresh copy.
std::optional<std::vector<float>> TfliteModel::floats(int t) const
{
    if (t < 0 || size_t(t) >= tensors.size())
        return std::nullopt;
    const TfliteTensor &tensor = tensors[size_t(t)];
    if (tensor.type == TfliteType::float32 && !tensor.data.empty()) {
        std::vector<float> values(tensor.data.size() / 4);
        // The bytes carry no alignment promise for float, so they are copied rather than read
        // through a cast pointer.
        std::memcpy(values.data(), tensor.data.data(), values.size() * 4);
        return values;
    }
    for (const TfliteOperator &op : operators) {
        if (op.code != TfliteOp::dequantize || op.outputs.empty() || op.outputs[0] != t || op.inputs.empty()
            || op.inputs[0] < 0)
            continue;
        // The index needs only the sign test above, because parse has already checked its upper
        // bound.
        const TfliteTensor &half = tensors[size_t(op.inputs[0])];
        // Equal shapes guarantee one value for each element of the tensor asked about.
        if (half.type != TfliteType::float16 || half.data.empty() || half.shape != tensor.shape)
            return std::nullopt;
        std::vector<float> values(half.data.size() / 2);
        // Half floats are stored low byte first, so the bytes 0x00 0x3C form 0x3C00, which
        // converts to 1.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = halfToFloat(uint16_t(half.data[2 * i] | (half.data[2 * i + 1] << 8)));
        return values;
    }
    return std::nullopt;
}

// Unlike floats, this does not search the operators: the tensor must hold the int32 data itself.
std::optional<std::vector<int>> TfliteModel::ints(int t) const
{
    if (t < 0 || size_t(t) >= tensors.size())
        return std::nullopt;
    const TfliteTensor &tensor = tensors[size_t(t)];
    if (tensor.type != TfliteType::int32 || tensor.data.empty())
        return std::nullopt;
    std::vector<int> values(tensor.data.size() / 4);
    std::memcpy(values.data(), tensor.data.data(), values.size() * 4);
    return values;
}
