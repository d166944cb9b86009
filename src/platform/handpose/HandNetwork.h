#pragma once

#include "platform/handpose/TfliteModel.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// One of the hand networks, ready to run: a TensorFlow Lite graph rebuilt on
// an inference engine. The product runs our own kernels (CpuNetwork);
// XNNPACK (TensorFlow Lite's own CPU kernels) and OpenCV's DNN module, in
// libraries of their own, build the same graph as second engines for tests
// and benchmarks. A network keeps its tensors between runs: it runs on one thread
// at a time (a thread that needs it at the same time builds its own).
class HandNetwork
{
public:
    // Builds a network for a model already read, run with `threads` threads,
    // or nothing with the reason in `error`.
    using Engine = std::unique_ptr<HandNetwork> (*)(const TfliteModel &model, int threads, std::string *error);

    virtual ~HandNetwork() = default;

    // The image input, NHWC [1, height, width, 3].
    virtual int inputHeight() const = 0;
    virtual int inputWidth() const = 0;

    // Runs the network on an RGB image in NHWC order (height × width × 3
    // floats); the outputs come in the model's order, each flattened in the
    // model's own (NHWC) layout. Empty when the run fails.
    virtual std::vector<std::vector<float>> run(std::span<const float> input) = 0;

    // The network in the model file at `path`, run with `threads` threads, or
    // nothing with the reason in `error`. Every read of the file is checked.
    static std::unique_ptr<HandNetwork> load(const std::string &path, Engine engine, int threads, std::string *error);

    // The same for a model already read.
    static std::unique_ptr<HandNetwork> build(const TfliteModel &model, Engine engine, int threads,
                                              std::string *error);
};
