/*
 * Translates a parsed TFLite model into an OpenCV network and runs it on interleaved float images.
 * The builder walks the operators in stored order; an operator finds its computed inputs in a map
 * of earlier results and records its own there. Image tensors are held as NCHW while the model's
 * shapes and axes stay NHWC, so permutes are inserted where element order matters. What cannot be
 * translated ends in an exception, which the build step turns into an error text and a null
 * result. A run reorders the input into planes and returns one flat vector per model output.
 */
#include "platform/handpose/OpenCvNetwork.h"

#include <array>
#include <cstring>
#include <map>

namespace {

using cv::dnn::LayerParams;

// Where a computed tensor comes from inside the network.
struct Value
{
    // Layer 0 is the network's own input in OpenCV, so the defaults name the input image.
    int layer = 0;
    int output = 0;
    bool nchw = false; // a 4-D tensor held in OpenCV's NCHW order
};

// Thrown from within GraphBuilder to give up on a model. It does not derive from std::exception,
// so it needs its own handler in OpenCvNetwork::build.
struct Unsupported
{
    std::string reason;
};

// What the builder hands over. The names follow the order of the model's outputs, and run returns
// its results in that same order.
struct BuiltNet
{
    cv::dnn::Net net;
    std::vector<std::string> outputNames;
    int inputHeight = 0;
    int inputWidth = 0;
};

cv::dnn::DictValue intList(const std::vector<int> &values)
{
    return cv::dnn::DictValue::arrayInt(values.data(), int(values.size()));
}

// Good for one build only, since build moves the finished net out. It keeps a reference to the
// model, which must outlive it.
class GraphBuilder
{
public:
    explicit GraphBuilder(const TfliteModel &model) : m_model(model) {}

    BuiltNet build()
    {
        // A model without inputs makes at() throw std::out_of_range, which OpenCvNetwork::build
        // reports through its std::exception handler.
        const int input = m_model.inputs.at(0);
        if (m_model.inputs.size() != 1 || shape(input).size() != 4)
            throw Unsupported{"the model needs one NHWC image input"};
        m_net.setInputsNames({"input"});
        // Marked as NCHW because run lays the image out in planes before it sets the input.
        m_values[input] = Value{0, 0, true};
        for (size_t i = 0; i < m_model.operators.size(); ++i) {
            m_current = i;
            add(m_model.operators[i]);
        }
        BuiltNet parts;
        for (int t : m_model.outputs) {
            Value v = value(t);
            // Callers read the outputs as flat arrays in the model's element order, so an image
            // tensor goes back to NHWC first.
            if (v.nchw)
                v = permute(v, {0, 2, 3, 1}, false);
            // The Identity layer gives an output a predictable name, whichever layer computed it,
            // even when that is the input itself.
            const std::string name = "output" + std::to_string(parts.outputNames.size());
            LayerParams lp;
            v = layer(name, "Identity", lp, {v}, false);
            parts.outputNames.push_back(name);
        }
        parts.net = std::move(m_net);
        parts.inputHeight = shape(input)[1];
        parts.inputWidth = shape(input)[2];
        return parts;
    }

private:
    // The order is the model's NHWC even for a Value held as NCHW: index 3 is the channel count, 1
    // and 2 are height and width.
    const std::vector<int> &shape(int t) const { return m_model.tensors[size_t(t)].shape; }

    [[noreturn]] void unsupported(const std::string &what) const
    {
        throw Unsupported{"operator " + std::to_string(m_current) + ": " + what};
    }

    // Only the input and operator results are recorded, so a constant tensor fails here too;
    // constants are read through constant() or intConstant().
    Value value(int t)
    {
        const auto it = m_values.find(t);
        if (it == m_values.end())
            unsupported("reads tensor " + std::to_string(t) + " before it is computed");
        return it->second;
    }

    // A float constant as a blob of the tensor's shape; empty for an omitted
    // optional input.
    cv::Mat constant(int t)
    {
        // TFLite marks an omitted optional input with a negative tensor index.
        if (t < 0)
            return {};
        const std::optional<std::vector<float>> values = m_model.floats(t);
        if (!values)
            unsupported("needs tensor " + std::to_string(t) + " to be a float constant");
        // A scalar has an empty shape; it becomes a blob of one element.
        const std::vector<int> dims = shape(t).empty() ? std::vector<int>{1} : shape(t);
        cv::Mat m(dims, CV_32F);
        std::copy(values->begin(), values->end(), m.ptr<float>());
        return m;
    }

    std::vector<int> intConstant(int t)
    {
        const std::optional<std::vector<int>> values = m_model.ints(t);
        if (!values)
            unsupported("needs tensor " + std::to_string(t) + " to be an int32 constant");
        return *values;
    }

    Value layer(const std::string &name, const std::string &type, LayerParams &lp, const std::vector<Value> &inputs,
                bool nchw)
    {
        lp.name = name;
        lp.type = type;
        const int id = m_net.addLayer(name, type, lp);
        if (id < 0)
            unsupported("OpenCV has no layer " + type);
        // The position in the list becomes the layer's input number, so the order given by the
        // caller is the order in which Concat joins.
        for (size_t i = 0; i < inputs.size(); ++i)
            m_net.connect(inputs[i].layer, inputs[i].output, id, int(i));
        return Value{id, 0, nchw};
    }

    Value layer(const std::string &type, LayerParams &lp, const std::vector<Value> &inputs, bool nchw)
    {
        // Numbered names (l1, l2, …) keep layers distinct and cannot clash with the "output0"
        // style of the model's outputs.
        return layer("l" + std::to_string(++m_serial), type, lp, inputs, nchw);
    }

    // The order names, for each new axis, the old axis it is taken from: {0, 2, 3, 1} turns
    // 1×8×4×5 (NCHW) into 1×4×5×8 (NHWC).
    Value permute(Value v, const std::vector<int> &order, bool nchw)
    {
        LayerParams lp;
        lp.set("order", intList(order));
        return layer("Permute", lp, {v}, nchw);
    }

    // TFLite folds an activation into the operator before it; here it becomes a layer of its own
    // behind that operator's layer. These functions work element by element, so the layout carries
    // over.
    Value activation(Value v, int fused)
    {
        LayerParams lp;
        switch (fused) {
        case TfliteActivation::none:
            return v;
        case TfliteActivation::relu:
            return layer("ReLU", lp, {v}, v.nchw);
        case TfliteActivation::relu6:
            lp.set("min_value", 0.0f);
            lp.set("max_value", 6.0f);
            return layer("ReLU6", lp, {v}, v.nchw);
        default:
            unsupported("has an unsupported fused activation");
        }
    }

    // TensorFlow's SAME padding puts the odd extra row or column at the
    // bottom or right. OpenCV's "SAME" mode pads the same amount at the top
    // and left and lets the window run past the bottom and right edges, which
    // reads zeros there: the same result. (Explicit uneven pads are refused by
    // OpenCV 4.6's convolution.)
    void setPadding(LayerParams &lp, const TfliteOptions &o)
    {
        lp.set("pad_mode", o.samePadding ? "SAME" : "VALID");
        lp.set("stride_h", o.strideH);
        lp.set("stride_w", o.strideW);
    }

    // The weights and the optional bias (the operator's third input).
    void setWeights(LayerParams &lp, const cv::Mat &weights, const TfliteOperator &op, int outputs)
    {
        // OpenCV expects the weights as the first blob and the bias as the second, so this order
        // matters.
        lp.blobs.push_back(weights);
        const cv::Mat bias = op.inputs.size() > 2 ? constant(op.inputs[2]) : cv::Mat();
        if (!bias.empty()) {
            if (int(bias.total()) != outputs)
                unsupported("has a bias of the wrong size");
            lp.blobs.push_back(bias.reshape(1, 1));
        }
        lp.set("bias_term", !bias.empty());
        lp.set("num_output", outputs);
    }

    // Guards the operators that need OpenCV's image layout; a tensor not held as NCHW would have
    // its axes misread.
    Value image(int t)
    {
        const Value v = value(t);
        if (!v.nchw)
            unsupported("needs a 4-D input");
        return v;
    }

    // Checks one operator, adds its layers and records the result under its output tensor.
    // Operators that do not fit the supported form throw rather than being approximated.
    void add(const TfliteOperator &op)
    {
        const auto in = [&](size_t i) {
            if (i >= op.inputs.size() || op.inputs[i] < 0)
                unsupported("lacks an input");
            return op.inputs[i];
        };
        if (op.outputs.size() != 1 && op.code != TfliteOp::dequantize)
            unsupported("has more than one output");
        if (op.outputs.empty())
            unsupported("has no output");
        const int out = op.outputs[0];
        const TfliteOptions &o = op.options;
        LayerParams lp;

        switch (op.code) {
        // No layer is added and no value recorded: a later operator can use the result as a
        // constant, but one that asks for it as a computed tensor is refused.
        case TfliteOp::dequantize: // read through TfliteModel::floats
            return;
        case TfliteOp::conv2d:
        case TfliteOp::depthwiseConv2d: {
            const bool depthwise = op.code == TfliteOp::depthwiseConv2d;
            const Value x = image(in(0));
            const cv::Mat w = constant(in(1)); // OHWI, or 1HW(C*M) for depthwise
            if (w.dims != 4 || shape(in(0)).size() != 4)
                unsupported("has weights of an unexpected shape");
            const int channelsIn = shape(in(0))[3];
            const int kh = w.size[1], kw = w.size[2];
            // Depthwise weights count their outputs in the last dimension, ordinary ones in the
            // first.
            const int outputs = depthwise ? w.size[3] : w.size[0];
            if (depthwise ? outputs != channelsIn * o.depthMultiplier : w.size[3] != channelsIn)
                unsupported("has weights that do not match its input");
            // To OpenCV's OIHW; depthwise output channel c*M+m is group c.
            cv::Mat oihw({outputs, depthwise ? 1 : channelsIn, kh, kw}, CV_32F);
            const int wi = depthwise ? 1 : channelsIn;
            // Example for a 3×3 kernel, y = 1, xk = 2. Depthwise with 8 outputs, oc = 5: element
            // (1·3+2)·8+5 = 45 goes to (5·3+1)·3+2 = 50. Ordinary with 4 input channels, oc = 2,
            // ic = 3: element ((2·3+1)·3+2)·4+3 = 95 goes to ((2·4+3)·3+1)·3+2 = 104.
            for (int oc = 0; oc < outputs; ++oc)
                for (int y = 0; y < kh; ++y)
                    for (int xk = 0; xk < kw; ++xk)
                        for (int ic = 0; ic < wi; ++ic) {
                            const float *src = w.ptr<float>();
                            const size_t from = depthwise ? (size_t(y) * kw + xk) * outputs + oc
                                                          : ((size_t(oc) * kh + y) * kw + xk) * wi + ic;
                            oihw.ptr<float>()[((size_t(oc) * wi + ic) * kh + y) * kw + xk] = src[from];
                        }
            setWeights(lp, oihw, op, outputs);
            // One group per input channel keeps the channels apart, which is what makes the
            // convolution depthwise.
            lp.set("group", depthwise ? channelsIn : 1);
            lp.set("kernel_h", kh);
            lp.set("kernel_w", kw);
            lp.set("dilation_h", o.dilationH);
            lp.set("dilation_w", o.dilationW);
            setPadding(lp, o);
            m_values[out] = activation(layer("Convolution", lp, {x}, true), o.activation);
            return;
        }
        case TfliteOp::maxPool2d:
        case TfliteOp::averagePool2d: {
            const Value x = image(in(0));
            lp.set("pool", op.code == TfliteOp::maxPool2d ? "max" : "ave");
            lp.set("kernel_h", o.filterH);
            lp.set("kernel_w", o.filterW);
            lp.set("ceil_mode", false);
            // TensorFlow averages over the window's part inside the image.
            lp.set("ave_pool_padded_area", false);
            setPadding(lp, o);
            m_values[out] = activation(layer("Pooling", lp, {x}, true), o.activation);
            return;
        }
        case TfliteOp::prelu: {
            const Value x = image(in(0));
            const cv::Mat alpha = constant(in(1));
            const int channels = shape(in(0))[3];
            // Slopes of shape 1×1×16 fit 16 channels; a separate slope for every pixel is refused,
            // as the layer takes one per channel.
            if (int(alpha.total()) != channels)
                unsupported("has slopes that are not one per channel");
            lp.blobs.push_back(alpha.reshape(1, 1).clone());
            m_values[out] = layer("PReLU", lp, {x}, true);
            return;
        }
        case TfliteOp::add: {
            const Value a = value(in(0)), b = value(in(1));
            // Eltwise pairs elements by position, so both layout and shape must agree; a sum that
            // relies on broadcasting is refused.
            if (a.nchw != b.nchw || shape(in(0)) != shape(in(1)))
                unsupported("adds tensors of different shapes");
            lp.set("operation", "sum");
            m_values[out] = activation(layer("Eltwise", lp, {a, b}, a.nchw), o.activation);
            return;
        }
        case TfliteOp::pad: {
            const Value x = image(in(0));
            const std::vector<int> p = intConstant(in(1)); // NHWC (before, after) pairs
            if (p.size() != 8)
                unsupported("pads other than four dimensions");
            // Moves the channel pair from last to second, as NCHW needs. Example: {0,0, 0,0, 0,0,
            // 0,32} becomes {0,0, 0,32, 0,0, 0,0}, which appends 32 zero channels.
            lp.set("paddings", intList({p[0], p[1], p[6], p[7], p[2], p[3], p[4], p[5]}));
            lp.set("type", "constant");
            lp.set("value", 0.0);
            m_values[out] = layer("Padding", lp, {x}, true);
            return;
        }
        case TfliteOp::resizeBilinear: {
            const Value x = image(in(0));
            const std::vector<int> size = intConstant(in(1));
            if (size.size() != 2)
                unsupported("has a size that is not (height, width)");
            lp.set("interpolation", "bilinear");
            lp.set("height", size[0]);
            lp.set("width", size[1]);
            // The two flags decide where between the source pixels a sample is taken, so they must
            // match the model or the feature maps shift.
            lp.set("align_corners", o.alignCorners);
            lp.set("half_pixel_centers", o.halfPixelCenters);
            m_values[out] = layer("Resize", lp, {x}, true);
            return;
        }
        case TfliteOp::reshape: {
            Value x = value(in(0));
            // A reshape keeps the memory order, which the model defines as NHWC. Taking 1×2×2×6 to
            // 1×8×3, the first three values must be channels 0 to 2 of one pixel; without the
            // permute they would be channel 0 of three pixels.
            if (x.nchw)
                x = permute(x, {0, 2, 3, 1}, false);
            lp.set("dim", intList(shape(out)));
            Value y = layer("Reshape", lp, {x}, false);
            // A 4-D result returns to NCHW so that image operators can follow; other ranks stay as
            // they are.
            m_values[out] = shape(out).size() == 4 ? permute(y, {0, 3, 1, 2}, true) : y;
            return;
        }
        case TfliteOp::concatenation: {
            std::vector<Value> inputs;
            for (int t : op.inputs)
                inputs.push_back(value(t));
            const bool nchw = inputs.at(0).nchw;
            // A joined axis has one meaning only if the inputs share a layout, so mixed ones are
            // refused.
            for (const Value &v : inputs)
                if (v.nchw != nchw)
                    unsupported("joins tensors of different layouts");
            const int rank = int(shape(out).size());
            // A negative axis counts from the end: -1 at rank 4 becomes 3, the channels, which the
            // table below maps to axis 1 of NCHW.
            int axis = o.axis < 0 ? o.axis + rank : o.axis;
            if (axis < 0 || axis >= rank)
                unsupported("joins along a missing axis");
            if (nchw)
                axis = std::array<int, 4>{0, 2, 3, 1}[size_t(axis)];
            lp.set("axis", axis);
            m_values[out] = activation(layer("Concat", lp, inputs, nchw), o.activation);
            return;
        }
        case TfliteOp::fullyConnected: {
            Value x = value(in(0));
            // With height and width both 1, NCHW and NHWC hold the values in the same order, so
            // the permute can be left out.
            if (x.nchw && (shape(in(0))[1] != 1 || shape(in(0))[2] != 1))
                x = permute(x, {0, 2, 3, 1}, false); // flatten in NHWC order
            const cv::Mat w = constant(in(1));
            if (w.dims != 2)
                unsupported("has weights that are not a matrix");
            const int outputs = w.size[0];
            setWeights(lp, w, op, outputs);
            // Flattens everything after the batch dimension into one input vector.
            lp.set("axis", 1);
            m_values[out] = activation(layer("InnerProduct", lp, {x}, false), o.activation);
            return;
        }
        case TfliteOp::mean: {
            const Value x = image(in(0));
            const std::vector<int> axes = intConstant(in(1));
            // Global pooling averages over the whole height and width at once, so it stands for
            // just this pair of axes.
            if (axes != std::vector<int>{1, 2})
                unsupported("averages over axes other than height and width");
            lp.set("pool", "ave");
            lp.set("global_pooling", true);
            Value y = layer("Pooling", lp, {x}, true);
            // With the dimensions kept, the result is still an NCHW image of 1×1 pixels. Otherwise
            // it is flattened to batch × channels and no longer counts as an image.
            if (!o.keepDims) {
                LayerParams flat;
                flat.set("axis", 1);
                y = layer("Flatten", flat, {y}, false);
            }
            m_values[out] = y;
            return;
        }
        case TfliteOp::logistic: {
            const Value x = value(in(0));
            m_values[out] = layer("Sigmoid", lp, {x}, x.nchw);
            return;
        }
        case TfliteOp::relu:
            m_values[out] = activation(value(in(0)), TfliteActivation::relu);
            return;
        case TfliteOp::relu6:
            m_values[out] = activation(value(in(0)), TfliteActivation::relu6);
            return;
        default:
            unsupported("has the unsupported kind " + std::to_string(op.code));
        }
    }

    const TfliteModel &m_model;
    cv::dnn::Net m_net;
    // Keyed by the model's tensor index.
    std::map<int, Value> m_values;
    // Index of the operator being translated, for error messages.
    size_t m_current = 0;
    int m_serial = 0;
};

} // namespace

std::unique_ptr<HandNetwork> OpenCvNetwork::build(const TfliteModel &model, int threads, std::string *error)
{
    try {
        // OpenCV keeps this setting for the whole process, so it also affects other OpenCV work
        // and the last call wins.
        cv::setNumThreads(threads);
        BuiltNet built = GraphBuilder(model).build();
        auto net = std::unique_ptr<OpenCvNetwork>(new OpenCvNetwork());
        net->m_net = std::move(built.net);
        net->m_net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net->m_net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        net->m_outputNames = std::move(built.outputNames);
        net->m_inputHeight = built.inputHeight;
        net->m_inputWidth = built.inputWidth;
        return net;
    } catch (const Unsupported &e) {
        if (error)
            *error = e.reason;
    } catch (const cv::Exception &e) {
        // cv::Exception derives from std::exception, so this handler has to stand before the
        // general one.
        if (error)
            *error = std::string("OpenCV refused the network: ") + e.what();
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
    }
    return nullptr;
}

// Returns an empty list when the input has the wrong length or OpenCV throws, so callers must
// check the number of outputs before they index them.
std::vector<std::vector<float>> OpenCvNetwork::run(std::span<const float> input)
{
    const size_t pixels = size_t(m_inputHeight) * m_inputWidth;
    if (input.size() != pixels * 3)
        return {};
    cv::Mat blob({1, 3, m_inputHeight, m_inputWidth}, CV_32F);
    float *planes = blob.ptr<float>();
    // Splits interleaved pixels into three planes. With 4 pixels, input[7] is pixel 2, channel 1,
    // and goes to planes[1·4+2] = planes[6].
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < 3; ++c)
            planes[c * pixels + i] = input[i * 3 + c];
    try {
        m_net.setInput(blob, "input");
        std::vector<cv::Mat> outputs;
        m_net.forward(outputs, m_outputNames);
        std::vector<std::vector<float>> result;
        for (const cv::Mat &m : outputs) {
            // The pointer range below needs the values in one block; clone() packs a matrix that
            // has gaps between its rows.
            const cv::Mat flat = m.isContinuous() ? m : m.clone();
            result.emplace_back(flat.ptr<float>(), flat.ptr<float>() + flat.total());
        }
        return result;
    } catch (const cv::Exception &) {
        return {};
    }
}
