#pragma once

#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteModel.h"

#include <xnnpack.h>

// A TensorFlow Lite graph rebuilt as an XNNPACK subgraph: the CPU kernels
// TensorFlow Lite itself runs these models with, in the same NHWC layout and
// weight order, so nothing is reordered. This XNNPACK has no concatenation,
// so a CONCATENATION whose result is a model output is done after the run.
class XnnpackNetwork : public HandNetwork
{
public:
    static std::unique_ptr<XnnpackNetwork> build(const TfliteModel &model, int threads, std::string *error);
    ~XnnpackNetwork() override;

    int inputHeight() const override { return inputHeight_; }
    int inputWidth() const override { return inputWidth_; }
    std::vector<std::vector<float>> run(std::span<const float> input) override;

private:
    XnnpackNetwork() = default;

    // A model output made by joining graph outputs: for each of `outer`
    // slices, a block of each part in turn.
    struct Join
    {
        std::vector<size_t> parts; // indices into outputBuffers_
        std::vector<size_t> blocks;
        size_t outer = 1;
    };
    // Where each model output comes from: a graph output, or a join.
    struct Output
    {
        int buffer = -1;
        int join = -1;
    };

    pthreadpool_t threads_ = nullptr;
    xnn_runtime_t runtime_ = nullptr;
    std::vector<std::vector<float>> weights_; // XNNPACK refers to them
    std::vector<uint32_t> outputIds_;
    std::vector<std::vector<float>> outputBuffers_;
    std::vector<Join> joins_;
    std::vector<Output> outputs_;
    int inputHeight_ = 0;
    int inputWidth_ = 0;
};
