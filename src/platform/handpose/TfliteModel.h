#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The builtin operator codes of TensorFlow Lite that the hand models use.
namespace TfliteOp {
constexpr int add = 0;
constexpr int averagePool2d = 1;
constexpr int concatenation = 2;
constexpr int conv2d = 3;
constexpr int depthwiseConv2d = 4;
constexpr int dequantize = 6;
constexpr int fullyConnected = 9;
constexpr int logistic = 14;
constexpr int maxPool2d = 17;
constexpr int relu = 19;
constexpr int relu6 = 21;
constexpr int reshape = 22;
constexpr int resizeBilinear = 23;
constexpr int pad = 34;
constexpr int mean = 40;
constexpr int prelu = 54;
} // namespace TfliteOp

namespace TfliteType {
constexpr int float32 = 0;
constexpr int float16 = 1;
constexpr int int32 = 2;
} // namespace TfliteType

namespace TfliteActivation {
constexpr int none = 0;
constexpr int relu = 1;
constexpr int relu6 = 3;
} // namespace TfliteActivation

struct TfliteTensor
{
    std::string name;
    int type = TfliteType::float32;
    std::vector<int> shape;
    std::vector<uint8_t> data; // the constant's bytes; empty for a computed tensor
};

// The builtin options of the operators we read; each operator fills the ones
// its kind has.
struct TfliteOptions
{
    bool samePadding = false;
    int strideW = 1;
    int strideH = 1;
    int dilationW = 1;
    int dilationH = 1;
    int filterW = 1;
    int filterH = 1;
    int depthMultiplier = 1;
    int activation = TfliteActivation::none;
    int axis = 0;
    bool keepDims = false;
    bool alignCorners = false;
    bool halfPixelCenters = false;
};

struct TfliteOperator
{
    int code = -1; // a TfliteOp builtin code
    std::vector<int> inputs; // tensor indices; -1 for an omitted optional input
    std::vector<int> outputs;
    TfliteOptions options;
};

// The first subgraph of a TensorFlow Lite model file (schema version 3), read
// with every offset and length checked. Tensor indices of the operators and of
// the graph's inputs and outputs are checked to lie within the tensor list.
struct TfliteModel
{
    std::vector<TfliteTensor> tensors;
    std::vector<TfliteOperator> operators;
    std::vector<int> inputs;
    std::vector<int> outputs;

    // The model in `bytes`, or nothing with the reason in `error`.
    static std::optional<TfliteModel> parse(std::span<const uint8_t> bytes, std::string *error);

    // The values of a float constant: a float32 tensor with data, or the
    // output of a DEQUANTIZE of a float16 one (how these models store their
    // weights). Nothing for any other tensor.
    std::optional<std::vector<float>> floats(int tensor) const;

    // The values of an int32 constant (shapes, paddings, sizes).
    std::optional<std::vector<int>> ints(int tensor) const;
};

// The element size of a tensor type we know, or 0.
size_t tfliteElementSize(int type);
