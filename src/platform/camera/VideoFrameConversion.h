#pragma once

#include "platform/camera/CameraFrame.h"

class QVideoFrame;

// A camera's video frame as the tracker's frame: 32-bit BGRA or BGRX frames are
// copied as they are, YUYV (what most webcams send uncompressed) is kept as it
// is, UYVY converted here in one pass, other pixel formats (MJPEG among them)
// converted by Qt. Null when the frame cannot be read.
CameraFrame toCameraFrame(const QVideoFrame &videoFrame);
