#pragma once

#include "platform/handpose/TfliteModel.h"

#include <optional>
#include <string>

// Whether a model's graph is one a network may be built from. The reader only
// checks that the file's offsets and indices stay inside it; a damaged file can
// still describe a graph whose pieces contradict each other, and XNNPACK trusts
// the shapes it is given (a wrong one makes it write outside its buffers). So,
// before anything is built: every tensor is written by at most one operator and
// before any operator reads it, every operator's output has exactly the shape
// its inputs and options give and is read by another or is an output of the
// graph, and every size stays within bounds.
namespace TfliteGraphCheck {

// Nothing when the graph holds together; otherwise what is wrong with it,
// naming the operator or tensor.
std::optional<std::string> problem(const TfliteModel &model);

} // namespace TfliteGraphCheck
