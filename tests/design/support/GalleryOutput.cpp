#include "GalleryOutput.h"

#include <cstdio>

namespace GalleryOutput {
namespace {

int counted = 0;

void count(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // The offscreen platform cannot raise a window (the overlay while
    // presenting); that says nothing about the drawing.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++counted;
}

} // namespace

void countProblems()
{
    qInstallMessageHandler(count);
}

int problems()
{
    return counted;
}

bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

bool save(const QImage &image, const QString &path)
{
    if (image.isNull() || isBlank(image) || !image.save(path)) {
        std::fprintf(stderr, "gallery: %s is blank or could not be written\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace GalleryOutput
