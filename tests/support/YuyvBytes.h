#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

// A picture as a webcam would send it uncompressed: YUYV 4:2:2 (Y0 U Y1 V for
// each pair of pixels), BT.601 limited range, rows `width * 2` bytes apart.
// The width must be even.
inline std::vector<uint8_t> yuyvBytes(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const auto byte = [](double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); };
    std::vector<uint8_t> out(size_t(rgb.width()) * 2 * size_t(rgb.height()));
    uint8_t *o = out.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x + 1 < rgb.width(); x += 2, o += 4) {
            double u = 0, v = 0;
            for (int k = 0; k < 2; ++k) {
                const double r = qRed(in[x + k]), g = qGreen(in[x + k]), b = qBlue(in[x + k]);
                o[2 * k] = byte(16 + 0.257 * r + 0.504 * g + 0.098 * b);
                u += (128 - 0.148 * r - 0.291 * g + 0.439 * b) / 2;
                v += (128 + 0.439 * r - 0.368 * g - 0.071 * b) / 2;
            }
            o[1] = byte(u);
            o[3] = byte(v);
        }
    }
    return out;
}
