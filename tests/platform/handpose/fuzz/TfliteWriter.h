#pragma once

#include "platform/handpose/TfliteModel.h"

#include <cstdint>
#include <vector>

// Writes a model as a TensorFlow Lite file that TfliteModel::parse reads back:
// small graphs for the fuzzer's seed corpus. Constants go in the file's
// buffers; only the options the reader knows are written.
namespace TfliteWriter {

std::vector<uint8_t> write(const TfliteModel &model);

} // namespace TfliteWriter
