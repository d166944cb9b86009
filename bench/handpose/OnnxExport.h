#pragma once

#include "platform/handpose/TfliteModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A TensorFlow Lite hand model written as an ONNX model (opset 13), so that
// ONNX Runtime can run the same graph as our engines: only for the benches.
// 4-D tensors are kept in ONNX's NCHW order inside the graph; the input is
// taken and the outputs are given in the model's own NHWC order.
namespace OnnxExport {

std::optional<std::vector<uint8_t>> write(const TfliteModel &model, std::string *error);

} // namespace OnnxExport
