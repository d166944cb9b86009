#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>

// Small helpers for reading drawings back.
namespace PracticeImages {

// A transparent canvas with `paint` drawn into it.
inline QImage render(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The colour at a point, as opaque RGB (alpha dropped).
inline QRgb rgb(const QImage &image, double x, double y)
{
    return image.pixelColor(int(x), int(y)).rgb();
}

inline int alpha(const QImage &image, double x, double y)
{
    return image.pixelColor(int(x), int(y)).alpha();
}

// How many pixels of `area` are close to `colour` (each channel within 8).
inline int count(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() > 200 && std::abs(p.red() - colour.red()) <= 8 && std::abs(p.green() - colour.green()) <= 8
                && std::abs(p.blue() - colour.blue()) <= 8)
                ++n;
        }
    }
    return n;
}

inline bool empty(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace PracticeImages
