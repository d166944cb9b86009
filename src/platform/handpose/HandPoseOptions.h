#pragma once

#include "platform/handpose/XnnpackNetwork.h"

// Which models the hand-pose detector uses and how it runs them.
struct HandPoseOptions
{
    enum class ModelSize { full, lite };

    ModelSize size = ModelSize::full;
    HandNetwork::Engine engine = &XnnpackNetwork::build;
    // Threads each network runs on; two keep a tracking frame well inside the
    // 33 ms of a 30 frames/s camera and leave the other cores free.
    int threads = 2;
};
