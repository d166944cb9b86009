#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// The pictures with hands that the detector is checked against MediaPipe's
// own runtime with: photos and frames of a video from Debian's opencv-doc.
// A picture's id is its file name, or "video.avi#frame" for a video frame.
namespace PictureSet {

std::vector<std::string> ids();

// The picture as a BGRA image, or an empty one when it cannot be read.
cv::Mat load(const std::string &id);

} // namespace PictureSet
