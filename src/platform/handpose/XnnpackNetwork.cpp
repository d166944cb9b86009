/*
 * Translates a parsed TensorFlow Lite model into an XNNPACK runtime and runs it on one RGB image.
 * XnnpackNetwork::build first plans the outputs, then lets XnnpackBuilder define values and nodes
 * in operator order, and finally creates the runtime from that subgraph. Concatenations are not
 * built as nodes: their parts become graph outputs, and run joins them afterwards. Weights stay in
 * the network object because XNNPACK keeps pointers to them for as long as the runtime lives.
 * Refusals travel as exceptions inside build and leave it as a null result with a reason.
 */
#include "platform/handpose/XnnpackNetwork.h"

#include <xnnpack.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// Thrown from any depth of the building code and caught only in build. It does not derive from
// std::exception, so build needs a handler of its own for it.
struct Refused
{
    std::string reason;
};

// An empty shape gives 1, the starting value of the product. build relies on this for a join along
// axis 0, where no dimensions come before the axis.
size_t elements(const std::vector<int> &shape)
{
    return std::accumulate(shape.begin(), shape.end(), size_t(1), [](size_t a, int d) { return a * size_t(d); });
}

// Turns a status code into an exception, so a sequence of definitions stops at the first one
// XNNPACK rejects.
void check(xnn_status status, const std::string &what)
{
    if (status != xnn_status_success)
        throw Refused{"XNNPACK refused " + what};
}

// XNNPACK takes a fused activation as the lower and upper limit of the result. Infinite limits
// leave the values as they are.
std::pair<float, float> range(int activation)
{
    switch (activation) {
    case TfliteActivation::none:
        return {-INFINITY, INFINITY};
    case TfliteActivation::relu:
        return {0.0f, INFINITY};
    case TfliteActivation::relu6:
        return {0.0f, 6.0f};
    default:
        throw Refused{"an unsupported fused activation"};
    }
}

} // namespace

// Defines the graph's values and nodes in one pass over the operators.
class XnnpackBuilder
{
public:
    // The builder keeps references, so the model and the weight store must outlive it. It does not
    // own the subgraph either; build deletes that.
    XnnpackBuilder(const TfliteModel &model, xnn_subgraph_t graph, std::vector<std::vector<float>> &weights)
        : m_model(model), m_graph(graph), m_weights(weights)
    {
    }

    // Marks a tensor as read or written from outside, with its external id.
    void external(int t, uint32_t id, uint32_t flag) { m_externals[t] = {id, flag}; }

    // Defines a tensor at its first use and returns the remembered id after that. External marks
    // must therefore be set before the first call for a tensor, and an override of the dimensions
    // has no effect once the tensor is defined.
    uint32_t value(int t, const std::vector<int> &dimsOverride = {})
    {
        if (t < 0)
            return XNN_INVALID_VALUE_ID;
        if (const auto it = m_ids.find(t); it != m_ids.end())
            return it->second;
        const std::vector<int> &shape = dimsOverride.empty() ? m_model.tensors[size_t(t)].shape : dimsOverride;
        const std::vector<size_t> dims(shape.begin(), shape.end());
        const void *data = nullptr;
        if (const std::optional<std::vector<float>> constant = m_model.floats(t)) {
            // XNNPACK stores the pointer, not the numbers. Later additions may move the inner
            // vectors, but moving a vector keeps its heap block, so pointers handed out earlier
            // stay valid.
            m_weights.push_back(*constant);
            data = m_weights.back().data();
        }
        // These defaults make the value internal to the graph. Only tensors registered through
        // external get an id that run can attach a buffer to.
        uint32_t externalId = XNN_INVALID_VALUE_ID, flags = 0;
        if (const auto it = m_externals.find(t); it != m_externals.end())
            std::tie(externalId, flags) = it->second;
        uint32_t id = 0;
        check(xnn_define_tensor_value(m_graph, xnn_datatype_fp32, dims.size(), dims.data(), data, externalId, flags,
                                      &id),
              "tensor " + std::to_string(t));
        m_ids[t] = id;
        return id;
    }

    // A constant the node needs: refused when the tensor is computed.
    uint32_t weight(int t)
    {
        if (!m_model.floats(t))
            throw Refused{"tensor " + std::to_string(t) + " is not a float constant"};
        return value(t);
    }

    // A 1-D constant of `count` values (the PReLU slopes, stored as [1, 1, C]).
    uint32_t vector(int t, size_t count)
    {
        const std::optional<std::vector<float>> values = m_model.floats(t);
        if (!values || values->size() != count)
            throw Refused{"tensor " + std::to_string(t) + " is not one value per channel"};
        // Defined apart from m_ids, because value would give the tensor the model's own shape
        // instead of a single dimension. Each call adds its own copy of the slopes.
        m_weights.push_back(*values);
        const size_t dims[] = {count};
        uint32_t id = 0;
        check(xnn_define_tensor_value(m_graph, xnn_datatype_fp32, 1, dims, m_weights.back().data(),
                                      XNN_INVALID_VALUE_ID, 0, &id),
              "slopes");
        return id;
    }

    // Used for parameters that must be known while building, such as paddings and target sizes.
    // One computed at run time is refused.
    std::vector<int> ints(int t)
    {
        const std::optional<std::vector<int>> values = m_model.ints(t);
        if (!values)
            throw Refused{"tensor " + std::to_string(t) + " is not an int32 constant"};
        return *values;
    }

    // Returns the shape from the model, even for a tensor that value defined with other
    // dimensions.
    const std::vector<int> &shape(int t) const { return m_model.tensors[size_t(t)].shape; }

    // Adds at most one node for an operator. Inputs and outputs are defined on the way through
    // value, and anything that cannot be expressed is refused rather than approximated.
    void add(const TfliteOperator &op)
    {
        // Covers both an input list that is too short and an input marked as omitted with -1, so
        // the cases below can index shapes with the result.
        const auto in = [&](size_t i) {
            if (i >= op.inputs.size() || op.inputs[i] < 0)
                throw Refused{"an operator without its input"};
            return op.inputs[i];
        };
        if (op.outputs.size() != 1)
            throw Refused{"an operator with other than one output"};
        const int out = op.outputs[0];
        const TfliteOptions &o = op.options;
        // With this flag XNNPACK works out the padding from the input size, which is why the
        // explicit paddings below are all zero. Without it those zeros mean no padding. For a size
        // of 224, a filter of 3 and a stride of 2, SAME gives 112 outputs and needs one extra row
        // or column in total.
        const uint32_t samePadding = o.samePadding ? XNN_FLAG_TENSORFLOW_SAME_PADDING : 0;
        // A bias that is absent from the list and one stored as -1 both end up negative, and the
        // node is then defined without a bias.
        const int bias = op.inputs.size() > 2 ? op.inputs[2] : -1;
        const std::string what = "operator kind " + std::to_string(op.code);

        switch (op.code) {
        case TfliteOp::dequantize: // weights are read through TfliteModel::floats
            return;
        case TfliteOp::conv2d: {
            const std::vector<int> &w = shape(in(1)); // OHWI
            // The rank test comes first, because the channel comparison and the call below index
            // four dimensions.
            if (w.size() != 4 || shape(in(0)).size() != 4 || shape(in(0))[3] != w[3])
                throw Refused{"a convolution whose weights do not fit its input"};
            const auto [lo, hi] = range(o.activation);
            // Heights go before widths here, the reverse of the order in the option table. With
            // one group, w[3] is the number of input channels and w[0] the number of output
            // channels.
            check(xnn_define_convolution_2d(m_graph, 0, 0, 0, 0, uint32_t(w[1]), uint32_t(w[2]), uint32_t(o.strideH),
                                            uint32_t(o.strideW), uint32_t(o.dilationH), uint32_t(o.dilationW), 1,
                                            size_t(w[3]), size_t(w[0]), lo, hi, value(in(0)), weight(in(1)),
                                            bias >= 0 ? weight(bias) : XNN_INVALID_VALUE_ID, value(out), samePadding),
                  what);
            return;
        }
        case TfliteOp::depthwiseConv2d: {
            const std::vector<int> &w = shape(in(1)); // 1HW(C*M)
            // The last dimension counts output channels: 32 input channels with a multiplier of 2
            // need weights of shape [1, H, W, 64].
            if (w.size() != 4 || shape(in(0)).size() != 4 || w[3] != shape(in(0))[3] * o.depthMultiplier)
                throw Refused{"a depthwise convolution whose weights do not fit its input"};
            const auto [lo, hi] = range(o.activation);
            check(xnn_define_depthwise_convolution_2d(
                      m_graph, 0, 0, 0, 0, uint32_t(w[1]), uint32_t(w[2]), uint32_t(o.strideH), uint32_t(o.strideW),
                      uint32_t(o.dilationH), uint32_t(o.dilationW), uint32_t(o.depthMultiplier),
                      size_t(shape(in(0))[3]), lo, hi, value(in(0)), weight(in(1)),
                      bias >= 0 ? weight(bias) : XNN_INVALID_VALUE_ID, value(out), samePadding),
                  what);
            return;
        }
        case TfliteOp::maxPool2d: {
            const auto [lo, hi] = range(o.activation);
            // The two ones are the dilation, which the pooling options do not have.
            check(xnn_define_max_pooling_2d(m_graph, 0, 0, 0, 0, uint32_t(o.filterH), uint32_t(o.filterW),
                                            uint32_t(o.strideH), uint32_t(o.strideW), 1, 1, lo, hi, value(in(0)),
                                            value(out), samePadding),
                  what);
            return;
        }
        case TfliteOp::add: {
            const auto [lo, hi] = range(o.activation);
            check(xnn_define_add2(m_graph, lo, hi, value(in(0)), value(in(1)), value(out), 0), what);
            return;
        }
        case TfliteOp::prelu: {
            const std::vector<int> &x = shape(in(0));
            if (x.size() != 4)
                throw Refused{"a PReLU of a tensor that is not 4-D"};
            // One slope is needed per channel, so the count comes from the last dimension of the
            // NHWC input.
            check(xnn_define_prelu(m_graph, value(in(0)), vector(in(1), size_t(x[3])), value(out), 0), what);
            return;
        }
        case TfliteOp::pad: {
            const std::vector<int> p = ints(in(1)); // (before, after) per dimension
            if (p.size() != 2 * shape(in(0)).size())
                throw Refused{"a padding that does not match its input"};
            std::vector<size_t> before, after;
            // Splits the pairs into the two lists XNNPACK expects. For a 4-D input, [0,0, 0,1,
            // 0,1, 0,0] becomes before = {0,0,0,0} and after = {0,1,1,0}, which adds one row at
            // the bottom and one column at the right. The signs are tested first because the casts
            // to size_t would turn a negative value into a huge one.
            for (size_t d = 0; d < p.size() / 2; ++d) {
                if (p[2 * d] < 0 || p[2 * d + 1] < 0)
                    throw Refused{"a negative padding"};
                before.push_back(size_t(p[2 * d]));
                after.push_back(size_t(p[2 * d + 1]));
            }
            check(xnn_define_static_constant_pad(m_graph, before.data(), after.data(), 0.0f, value(in(0)), value(out),
                                                 0),
                  what);
            return;
        }
        case TfliteOp::resizeBilinear: {
            const std::vector<int> size = ints(in(1));
            // The constant holds height, then width.
            if (size.size() != 2 || size[0] <= 0 || size[1] <= 0)
                throw Refused{"a resize to no size"};
            // Aligned corners take precedence over half-pixel centers. Half-pixel sampling is
            // XNNPACK's default and needs no flag; with neither option set, the older TensorFlow
            // sampling is asked for.
            const uint32_t flags = o.alignCorners ? XNN_FLAG_ALIGN_CORNERS
                                 : o.halfPixelCenters ? 0
                                                      : XNN_FLAG_TENSORFLOW_LEGACY_MODE;
            check(xnn_define_static_resize_bilinear_2d(m_graph, size_t(size[0]), size_t(size[1]), value(in(0)),
                                                       value(out), flags),
                  what);
            return;
        }
        case TfliteOp::reshape: {
            // The target is the output tensor's recorded shape. The operator's own shape input is
            // not consulted.
            const std::vector<size_t> dims(shape(out).begin(), shape(out).end());
            check(xnn_define_static_reshape(m_graph, dims.size(), dims.data(), value(in(0)), value(out), 0), what);
            return;
        }
        case TfliteOp::fullyConnected: {
            const auto [lo, hi] = range(o.activation);
            // The flag lets an input with more than two dimensions be flattened to [batch,
            // channels] before the product.
            check(xnn_define_fully_connected(m_graph, lo, hi, value(in(0)), weight(in(1)),
                                             bias >= 0 ? weight(bias) : XNN_INVALID_VALUE_ID, value(out),
                                             XNN_FLAG_TENSORFLOW_RESHAPE_2D),
                  what);
            return;
        }
        case TfliteOp::mean: {
            const std::vector<int> &x = shape(in(0));
            // The axes must be a constant holding exactly 1 and 2 in that order; {2, 1} is refused
            // too. An output the model describes as [1, C] is defined as [1, 1, 1, C], which has
            // the same number of elements, so an output buffer sized from the model still fits.
            if (x.size() != 4 || ints(in(1)) != std::vector<int>{1, 2})
                throw Refused{"a mean over other axes than height and width"};
            // XNNPACK keeps the pooled dimensions; the values are the same.
            check(xnn_define_global_average_pooling_2d(m_graph, -INFINITY, INFINITY, value(in(0)),
                                                       value(out, {x[0], 1, 1, x[3]}), 0),
                  what);
            return;
        }
        case TfliteOp::logistic:
            check(xnn_define_sigmoid(m_graph, value(in(0)), value(out), 0), what);
            return;
        case TfliteOp::relu:
        case TfliteOp::relu6: {
            // A standalone activation is a clamp with the same limits a fused one would have.
            const auto [lo, hi] = range(op.code == TfliteOp::relu ? TfliteActivation::relu : TfliteActivation::relu6);
            check(xnn_define_clamp(m_graph, lo, hi, value(in(0)), value(out), 0), what);
            return;
        }
        default:
            // build filters out concatenations before calling add, so they do not end up here.
            throw Refused{"the unsupported " + what};
        }
    }

private:
    const TfliteModel &m_model;
    xnn_subgraph_t m_graph;
    // Belongs to the network being built, so the data outlives this builder.
    std::vector<std::vector<float>> &m_weights;
    // XNNPACK ids by tensor index, so that the operator writing a tensor and those reading it
    // refer to the same value.
    std::map<int, uint32_t> m_ids;
    // External id and flag by tensor index, looked up when value defines the tensor.
    std::map<int, std::pair<uint32_t, uint32_t>> m_externals;
};

// Works in three steps: check the input and plan the outputs, define the graph, create the
// runtime. Some failures surface as standard exceptions, such as at() on an empty list, and are
// reported through `error` as well.
std::unique_ptr<HandNetwork> XnnpackNetwork::build(const TfliteModel &model, int threads, std::string *error)
{
    // Runs once per process and the result is kept, so a failed initialization is not tried again.
    static const bool initialized = xnn_initialize(nullptr) == xnn_status_success;
    if (!initialized) {
        if (error)
            *error = "XNNPACK does not run on this processor";
        return nullptr;
    }
    auto net = std::unique_ptr<XnnpackNetwork>(new XnnpackNetwork());
    // Declared outside the try block so that the cleanup after the handlers can still reach it.
    xnn_subgraph_t graph = nullptr;
    try {
        const int input = model.inputs.at(0);
        const std::vector<int> &inputShape = model.tensors[size_t(input)].shape;
        if (model.inputs.size() != 1 || inputShape.size() != 4 || inputShape[0] != 1 || inputShape[3] != 3)
            throw Refused{"a model without one NHWC RGB image input"};
        // run uses both sizes to check the length of its input.
        net->m_inputHeight = inputShape[1];
        net->m_inputWidth = inputShape[2];

        // The graph's outputs: each model output, except that the parts of a
        // join stand in for the join.
        std::map<int, const TfliteOperator *> joins;
        // Maps each joined tensor to the operator that makes it, so that a model output can be
        // recognized as a join.
        for (const TfliteOperator &op : model.operators)
            if (op.code == TfliteOp::concatenation && op.outputs.size() == 1)
                joins[op.outputs[0]] = &op;
        // A position in this list is also the index of the output buffer, and the external id is
        // that position plus one.
        std::vector<int> graphOutputs;
        for (int t : model.outputs) {
            const auto it = joins.find(t);
            if (it == joins.end()) {
                // Exactly one of the two indices is set and the other is -1: a buffer for a plain
                // output, a join for a concatenated one.
                net->m_outputs.push_back({int(graphOutputs.size()), -1});
                graphOutputs.push_back(t);
                continue;
            }
            const TfliteOperator &op = *it->second;
            const std::vector<int> &shape = model.tensors[size_t(t)].shape;
            // Negative axes count from the end: -1 in a tensor of rank 3 becomes 2.
            const int axis = op.options.axis < 0 ? op.options.axis + int(shape.size()) : op.options.axis;
            if (axis < 0 || axis >= int(shape.size()) || op.options.activation != TfliteActivation::none)
                throw Refused{"a concatenation along a missing axis"};
            Join join;
            // The number of slices before the axis. Joining [1, 2, 3] and [1, 2, 2] along axis 2
            // gives outer = 1 * 2 = 2, with blocks of 6 / 2 = 3 and 4 / 2 = 2 values.
            join.outer = elements(std::vector<int>(shape.begin(), shape.begin() + axis));
            size_t total = 0;
            for (int part : op.inputs) {
                // A constant has no node that writes it, so it could not fill an output buffer.
                if (part < 0 || model.floats(part))
                    throw Refused{"a concatenation of constants"};
                const std::vector<int> &partShape = model.tensors[size_t(part)].shape;
                // The test for zero slices also protects the division that sets the block size.
                if (partShape.size() != shape.size() || join.outer == 0)
                    throw Refused{"a concatenation of tensors of another rank"};
                join.parts.push_back(graphOutputs.size());
                join.blocks.push_back(elements(partShape) / join.outer);
                total += elements(partShape);
                graphOutputs.push_back(part);
            }
            if (total != elements(shape))
                throw Refused{"a concatenation whose parts do not add up"};
            net->m_outputs.push_back({-1, int(net->m_joins.size())});
            net->m_joins.push_back(join);
        }
        // Joins are carried out only after the network has run, so no operator inside the graph
        // could read the result. A concatenation that is not a model output is therefore refused.
        for (const TfliteOperator &op : model.operators)
            if (op.code == TfliteOp::concatenation
                && std::find(model.outputs.begin(), model.outputs.end(), op.outputs.at(0)) == model.outputs.end())
                throw Refused{"a concatenation inside the graph"};

        // The count reserves external ids 0 to graphOutputs.size(): 0 for the image, the rest for
        // the outputs.
        check(xnn_create_subgraph(uint32_t(1 + graphOutputs.size()), 0, &graph), "the graph");
        XnnpackBuilder builder(model, graph, net->m_weights);
        // All external marks have to be in place before the first tensor is defined, since value
        // reads them only at that moment.
        builder.external(input, 0, XNN_VALUE_FLAG_EXTERNAL_INPUT);
        for (size_t i = 0; i < graphOutputs.size(); ++i)
            builder.external(graphOutputs[i], uint32_t(1 + i), XNN_VALUE_FLAG_EXTERNAL_OUTPUT);
        builder.value(input);
        for (const TfliteOperator &op : model.operators)
            if (op.code != TfliteOp::concatenation)
                builder.add(op);
        for (int t : graphOutputs) {
            // Taken before the buffer is added, so the ids run 1, 2, 3 and match those registered
            // with the builder above.
            net->m_outputIds.push_back(uint32_t(1 + net->m_outputBuffers.size()));
            net->m_outputBuffers.emplace_back(elements(model.tensors[size_t(t)].shape));
        }

        // For one thread or fewer no pool is created.
        if (threads > 1)
            net->m_threads = pthreadpool_create(size_t(threads));
        check(xnn_create_runtime_v2(graph, net->m_threads, 0, &net->m_runtime), "the runtime");
        // The runtime no longer needs the subgraph once it exists. Returning right after this
        // keeps the cleanup at the end from deleting it a second time.
        xnn_delete_subgraph(graph);
        return net;
    } catch (const Refused &e) {
        if (error)
            *error = e.reason;
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
    }
    // Reached only after an exception. The graph is still null when the refusal came before it was
    // created; a half-built network is released by its unique_ptr.
    if (graph)
        xnn_delete_subgraph(graph);
    return nullptr;
}

// The runtime goes first because it works with the thread pool. The weights are members, destroyed
// after this body, so they are still there while the runtime is deleted.
XnnpackNetwork::~XnnpackNetwork()
{
    if (m_runtime)
        xnn_delete_runtime(m_runtime);
    if (m_threads)
        pthreadpool_destroy(m_threads);
}

// Expects height * width * 3 floats and returns one vector per model output, in the model's order.
// A wrong length or a failed run gives an empty list. The output buffers are members reused by
// each call, so two calls on the same network must not overlap.
std::vector<std::vector<float>> XnnpackNetwork::run(std::span<const float> input)
{
    if (input.size() != size_t(m_inputHeight) * m_inputWidth * 3)
        return {};
    // XNNPACK only reads its inputs; its interface is not const.
    std::vector<xnn_external_value> externals = {{0, const_cast<float *>(input.data())}};
    // Pairs each external id with its buffer, in the order build created them.
    for (size_t i = 0; i < m_outputIds.size(); ++i)
        externals.push_back({m_outputIds[i], m_outputBuffers[i].data()});
    // Setup is repeated for each run because the address of the caller's input may change.
    if (xnn_setup_runtime(m_runtime, externals.size(), externals.data()) != xnn_status_success
        || xnn_invoke_runtime(m_runtime) != xnn_status_success)
        return {};

    std::vector<std::vector<float>> result;
    for (const Output &o : m_outputs) {
        if (o.buffer >= 0) {
            // Copied out, so the next run can overwrite the buffer without touching earlier
            // results.
            result.push_back(m_outputBuffers[size_t(o.buffer)]);
            continue;
        }
        const Join &join = m_joins[size_t(o.join)];
        std::vector<float> joined;
        // Takes one block from each part in turn, slice by slice. With two slices and blocks of 3
        // and 2, the result is values 0-2 of the first part, 0-1 of the second, then 3-5 of the
        // first and 2-3 of the second: 10 values in all.
        for (size_t slice = 0; slice < join.outer; ++slice)
            for (size_t k = 0; k < join.parts.size(); ++k) {
                const std::vector<float> &part = m_outputBuffers[join.parts[k]];
                joined.insert(joined.end(), part.begin() + long(slice * join.blocks[k]),
                              part.begin() + long((slice + 1) * join.blocks[k]));
            }
        result.push_back(std::move(joined));
    }
    return result;
}
