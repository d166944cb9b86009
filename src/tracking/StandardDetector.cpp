#include "tracking/StandardDetector.h"

#include "platform/handpose/NetworkHandPoseDetector.h"

std::unique_ptr<HandPoseDetector> makeHandPoseDetector()
{
    // Full models, two threads: a missing or damaged model is named once on
    // standard error and the detector then finds no hands.
    return NetworkHandPoseDetector::fromBundle();
}
