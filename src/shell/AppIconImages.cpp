/*
 * Paints the logo tile separately at each listed size and collects the results into one icon, so
 * small sizes are drawn rather than scaled down.
 */
#include "shell/AppIconImages.h"

#include "design/LogoTilePainter.h"

#include <QPainter>
#include <QPixmap>

namespace AppIconImages {

QList<int> sizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

QImage image(int pixels)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted on
    // it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    LogoTilePainter::draw(painter, pixels);
    return out;
}

QIcon icon()
{
    QIcon out;
    for (const int pixels : sizes())
        out.addPixmap(QPixmap::fromImage(image(pixels)));
    return out;
}

} // namespace AppIconImages
