#pragma once

#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteModel.h"

#include <opencv2/dnn.hpp>

#include <optional>

// A TensorFlow Lite graph rebuilt as an OpenCV DNN network, layer by layer.
// OpenCV works in NCHW order where TensorFlow Lite works in NHWC: 4-D tensors
// are kept in NCHW inside the network, weights are reordered once while
// building, and a tensor is turned back to NHWC before a reshape or at an
// output, so every output has the model's own layout.
class OpenCvNetwork : public HandNetwork
{
public:
    // The network for `model`, or nothing (with the reason in `error`) when the
    // model uses an operator or a form of one that is not supported. OpenCV's
    // thread count is one for the whole process: `threads` sets it.
    static std::unique_ptr<HandNetwork> build(const TfliteModel &model, int threads, std::string *error);

    int inputHeight() const override { return m_inputHeight; }
    int inputWidth() const override { return m_inputWidth; }
    std::vector<std::vector<float>> run(std::span<const float> input) override;

private:
    cv::dnn::Net m_net;
    std::vector<std::string> m_outputNames;
    int m_inputHeight = 0;
    int m_inputWidth = 0;
};
