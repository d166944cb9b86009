#pragma once

#include <QImage>
#include <QVideoFrame>

// Video frames as a webcam delivers them, made from a picture: what the
// benchmarks feed the product's own camera path.
namespace WebcamFrames {

// Packed YUYV 4:2:2, BT.601 limited range (what UVC webcams send uncompressed).
QVideoFrame yuyv(const QImage &picture);
// One JPEG picture (a webcam's MJPEG stream, frame by frame).
QVideoFrame mjpeg(const QImage &picture);

// A fresh frame holding the same bytes, as each new camera frame is: Qt keeps
// the picture a frame was once converted to, so a frame used twice would
// convert for free the second time.
QVideoFrame copy(const QVideoFrame &frame);

} // namespace WebcamFrames
