/*
 * Supplies the colours and font the overlay's painted items share, and maps the engine's status
 * word to a fill and an opacity. The functions hold no state.
 */
#include "core/overlay/OverlayLook.h"

#include "design/Colors.h"

#include <QGuiApplication>

namespace OverlayLook {

QColor chipText() { return colorFromHex(0xF6F5F1); }
QColor labelBackground() { return colorFromHex(0x16150F, 0.78); }
QColor navBackground() { return colorFromHex(0x16150F, 0.82); }
QColor statusRing() { return colorFromHex(0x16150F, 0.55); }

QFont chipFont(int pixelSize, double letterSpacing)
{
    // Works on a copy, so the application's own font stays as it is.
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor statusFill(const QString &status)
{
    if (status == QLatin1String("tracking"))
        return colorFromHex(0x2F9E5B);
    if (status == QLatin1String("cooldown"))
        return G::signal();
    if (status == QLatin1String("error"))
        return colorFromHex(0xE5322D);
    // An unknown word still gets opacity 0.9 from statusOpacity, which is why the fill itself must
    // be clear.
    return Qt::transparent;
}

double statusOpacity(const QString &status)
{
    return status == QLatin1String("idle") ? 0.0 : 0.9;
}

} // namespace OverlayLook
