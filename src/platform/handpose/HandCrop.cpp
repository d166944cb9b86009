#include "platform/handpose/HandCrop.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

cv::Mat HandCrop::blob(const FrameView &frame, const HandRegion &region, int width, int height, Border border)
{
    const double regionW = region.width * frame.width, regionH = region.height * frame.height;
    if (!std::isfinite(region.cx + region.cy + regionW + regionH + region.rotation) || regionW <= 0 || regionH <= 0)
        return {};

    // Output pixel (i, j) samples the region at its centre ((i + 0.5) / width
    // across); OpenCV addresses source pixels by their centres, half a pixel
    // in from the frame's edge.
    const double s = std::sin(region.rotation), c = std::cos(region.rotation);
    const double ox = 0.5 / width - 0.5, oy = 0.5 / height - 0.5;
    const double toSource[] = {
        c * regionW / width, -s * regionH / height,
        region.cx * frame.width - 0.5 + c * regionW * ox - s * regionH * oy,
        s * regionW / width, c * regionH / height,
        region.cy * frame.height - 0.5 + s * regionW * ox + c * regionH * oy,
    };
    const cv::Mat source(frame.height, frame.width, CV_8UC4, const_cast<uint8_t *>(frame.data),
                         size_t(frame.bytesPerRow));
    cv::warpAffine(source, pixels_, cv::Mat(2, 3, CV_64F, const_cast<double *>(toSource)), cv::Size(width, height),
                   cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   border == Border::black ? cv::BORDER_CONSTANT : cv::BORDER_REPLICATE, cv::Scalar::all(0));

    cv::Mat out({1, 3, height, width}, CV_32F);
    float *r = out.ptr<float>(), *g = r + size_t(width) * height, *b = g + size_t(width) * height;
    for (int y = 0; y < height; ++y) {
        const uint8_t *p = pixels_.ptr<uint8_t>(y);
        for (int x = 0; x < width; ++x, p += 4) {
            *b++ = p[0] / 255.0f;
            *g++ = p[1] / 255.0f;
            *r++ = p[2] / 255.0f;
        }
    }
    return out;
}
