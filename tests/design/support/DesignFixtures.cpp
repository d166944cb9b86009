/*
 * Supplies fixed inputs for drawing tests: the points of one hand, an empty canvas and a light or
 * dark palette. The functions share no state, but the palette is set for the whole application and
 * stays until it is set again.
 */
#include "DesignFixtures.h"

#include <QGuiApplication>
#include <QPalette>

namespace DesignFixtures {

std::vector<Pt> hand()
{
    // Wrist, thumb (4), then index, middle, ring, little (4 each), base to tip.
    return {{0.50, 0.85}, {0.42, 0.78}, {0.36, 0.70}, {0.32, 0.62}, {0.29, 0.55}, {0.43, 0.55},
            {0.42, 0.43}, {0.41, 0.35}, {0.40, 0.28}, {0.50, 0.53}, {0.50, 0.40}, {0.50, 0.31},
            {0.50, 0.23}, {0.57, 0.55}, {0.58, 0.43}, {0.59, 0.35}, {0.60, 0.29}, {0.63, 0.59},
            {0.66, 0.50}, {0.68, 0.44}, {0.70, 0.39}};
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without this fill leftover memory would show
    // through.
    image.fill(Qt::transparent);
    return image;
}

void setAppearance(bool dark)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x10, 0x10, 0x10));
    QGuiApplication::setPalette(palette);
}

} // namespace DesignFixtures
