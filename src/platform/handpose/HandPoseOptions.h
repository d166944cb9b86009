#pragma once

#include "platform/handpose/CpuNetwork.h"

// Which models the hand-pose detector uses and how it runs them.
struct HandPoseOptions
{
    enum class ModelSize { full, lite };

    ModelSize size = ModelSize::full;
    HandNetwork::Engine engine = &CpuNetwork::build;
    // Threads each network runs on. One keeps a tracking frame well inside
    // the 33 ms of a 30 frames/s camera; XNNPACK's pool workers spin between
    // jobs, so a second thread costs about three times the CPU on a two-core
    // laptop and delivers fewer frames, not more.
    int threads = 1;
};
