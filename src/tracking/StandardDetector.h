#pragma once

#include "platform/HandPoseDetector.h"

#include <memory>

// The hand-pose detector the application runs with.
std::unique_ptr<HandPoseDetector> makeHandPoseDetector();
