#pragma once

#include "platform/handpose/TfliteModel.h"

// Small graphs made of the operator kinds the hand models use, with the
// hand models' conventions (an NHWC RGB input, float16 weights behind a
// DEQUANTIZE, joins only at the outputs): seeds for the fuzzer, a few hundred
// bytes each once written.
namespace SmallModels {

// Convolutions, PReLU, a residual ADD, pooling, channel padding, a resize and
// reshapes joined into one output, like the palm network.
TfliteModel palmLike();
// A valid convolution, a mean, fully connected layers and a sigmoid, like the
// landmark network.
TfliteModel landmarkLike();

} // namespace SmallModels
