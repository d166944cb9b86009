#pragma once

#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteModel.h"

struct pthreadpool;
struct xnn_runtime;

// A TensorFlow Lite graph rebuilt as an XNNPACK subgraph: the CPU kernels
// TensorFlow Lite itself runs these models with, in the same NHWC layout and
// weight order, so nothing is reordered. This XNNPACK has no concatenation,
// so a CONCATENATION whose result is a model output is done after the run.
class XnnpackNetwork : public HandNetwork
{
public:
    static std::unique_ptr<HandNetwork> build(const TfliteModel &model, int threads, std::string *error);
    ~XnnpackNetwork() override;

    int inputHeight() const override { return m_inputHeight; }
    int inputWidth() const override { return m_inputWidth; }
    std::vector<std::vector<float>> run(std::span<const float> input) override;

private:
    XnnpackNetwork() = default;

    // A model output made by joining graph outputs: for each of `outer`
    // slices, a block of each part in turn.
    struct Join
    {
        std::vector<size_t> parts; // indices into m_outputBuffers
        std::vector<size_t> blocks;
        size_t outer = 1;
    };
    // Where each model output comes from: a graph output, or a join.
    struct Output
    {
        int buffer = -1;
        int join = -1;
    };

    pthreadpool *m_threads = nullptr;
    xnn_runtime *m_runtime = nullptr;
    std::vector<std::vector<float>> m_weights; // XNNPACK refers to them
    std::vector<uint32_t> m_outputIds;
    std::vector<std::vector<float>> m_outputBuffers;
    std::vector<Join> m_joins;
    std::vector<Output> m_outputs;
    int m_inputHeight = 0;
    int m_inputWidth = 0;
};
