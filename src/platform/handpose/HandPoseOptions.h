#pragma once

#include "platform/handpose/CpuNetwork.h"

// Which models the hand-pose detector uses and how it runs them.
struct HandPoseOptions
{
    enum class ModelSize { full, lite };

    ModelSize size = ModelSize::full;
    // Our own kernels: on an AVX2 laptop without AVX-512 they run the hand
    // networks in half XNNPACK's time (Debian's build of XNNPACK keeps part
    // of its matrix-product sums on the stack there).
    HandNetwork::Engine engine = &CpuNetwork::build;
    // Threads each network runs on, for engines that use more than one (our
    // own kernels run on the calling thread). One keeps a tracking frame well inside
    // the 33 ms of a 30 frames/s camera; XNNPACK's pool workers spin between
    // jobs, so a second thread costs about three times the CPU on a two-core
    // laptop and delivers fewer frames, not more.
    int threads = 1;
    // A followed hand that stood still keeps its joints for a frame instead
    // of running the landmark network again (LandmarkReuse).
    bool reuseStillHands = true;
};
