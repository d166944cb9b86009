#pragma once

#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteModel.h"

#include <functional>
#include <memory>

// A TensorFlow Lite graph run on kernels of our own (CpuKernels), in the
// model's NHWC layout: convolutions and fully connected layers become matrix
// products on weights packed once, a PReLU that only follows one operator is
// done inside it, and the tensors share one block of memory planned once (a
// run allocates only the outputs it returns). The kernels for AVX-512, or for
// AVX2 and FMA, are chosen when the processor has them; the portable ones run
// anywhere. One thread: on the laptops this runs on a second thread costs more
// than it gives.
class CpuNetwork : public HandNetwork
{
public:
    // The network on the best kernels this processor runs, or nothing with
    // the reason in `error`. `threads` is accepted for the engine's signature.
    static std::unique_ptr<HandNetwork> build(const TfliteModel &model, int threads, std::string *error);
    // The same on the portable kernels only.
    static std::unique_ptr<HandNetwork> buildPortable(const TfliteModel &model, int threads, std::string *error);
    // The same on the given set, if this processor runs it.
    static std::unique_ptr<HandNetwork> buildOn(CpuKernels::Isa isa, const TfliteModel &model, std::string *error);

    int inputHeight() const override { return m_inputHeight; }
    int inputWidth() const override { return m_inputWidth; }
    std::vector<std::vector<float>> run(std::span<const float> input) override;

private:
    friend class CpuNetworkBuilder;
    CpuNetwork() = default;

    struct Slice
    {
        size_t offset = 0;
        size_t count = 0;
    };

    std::vector<float> m_memory; // every tensor's values, and the gathered windows
    std::vector<std::function<void(float *memory)>> m_steps;
    std::vector<std::unique_ptr<std::vector<float>>> m_slopes; // PReLU slopes the steps point into
    Slice m_input;
    std::vector<Slice> m_outputs;
    int m_inputHeight = 0;
    int m_inputWidth = 0;
};
