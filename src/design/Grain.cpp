/*
 * Generates repeatable noise and wraps it in an image that is built once and then shared.
 */
#include "design/Grain.h"

#include <cstdint>

namespace Grain {

QByteArray bytes(int count)
{
    QByteArray out(qMax(0, count), Qt::Uninitialized);
    // The seed must not be zero, since xorshift would then yield only zeros. Each call restarts
    // here, so a shorter request is a prefix of a longer one.
    uint32_t x = 0x9E3779B9u;
    for (char &byte : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = char(150 + x % 106);
    }
    return out;
}

const QImage &image()
{
    static const QImage tile = [] {
        const QByteArray data = bytes();
        QImage made(side, side, QImage::Format_Grayscale8);
        if (made.isNull())
            return made;
        for (int row = 0; row < side; ++row)
            std::copy_n(data.constData() + row * side, side, reinterpret_cast<char *>(made.scanLine(row)));
        return made;
    }();
    return tile;
}

} // namespace Grain
