#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bundle's hand models, as fetched by scripts/setup.sh.
namespace ModelFiles {

std::string path(const std::string &name); // e.g. "hand_landmark_lite"
std::vector<uint8_t> bytes(const std::string &name);

} // namespace ModelFiles
