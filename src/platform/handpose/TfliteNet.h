#pragma once

#include "platform/handpose/TfliteModel.h"

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <optional>
#include <string>
#include <vector>

// A TensorFlow Lite graph rebuilt as an OpenCV DNN network, layer by layer.
// OpenCV works in NCHW order where TensorFlow Lite works in NHWC: 4-D tensors
// are kept in NCHW inside the network, weights are reordered once while
// building, and a tensor is turned back to NHWC before a reshape or at an
// output, so every output has the model's own layout.
class TfliteNet
{
public:
    // The network for `model`, or nothing (with the reason in `error`) when the
    // model uses an operator or a form of one that is not supported.
    static std::optional<TfliteNet> build(const TfliteModel &model, std::string *error);

    // The model's image input, NHWC [1, height, width, channels].
    int inputHeight() const { return inputHeight_; }
    int inputWidth() const { return inputWidth_; }

    // Runs the network on an NCHW float blob [1, channels, height, width]; the
    // outputs come in the model's output order. Empty when the run fails.
    std::vector<cv::Mat> run(const cv::Mat &input);

private:
    cv::dnn::Net net_;
    std::vector<std::string> outputNames_;
    int inputHeight_ = 0;
    int inputWidth_ = 0;
};
