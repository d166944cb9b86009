#include "design/GQml.h"

#include "design/Appearance.h"

#include <cmath>

GQml::GQml(QObject *parent)
    : QObject(parent)
{
    connect(Appearance::instance(), &Appearance::changed, this, &GQml::appearanceChanged);
}

bool GQml::dark() const
{
    return Appearance::instance()->isDark();
}

QColor GQml::hex(double value, double opacity) const
{
    // A QML number: anything that is not a non-negative whole 32-bit value
    // reads as black rather than wrapping into an unrelated colour.
    const bool whole = std::isfinite(value) && value >= 0 && value <= 0xFFFFFFFFu && value == std::floor(value);
    return colorFromHex(whole ? uint32_t(value) : 0u, opacity);
}

QColor GQml::cssHex(const QString &text) const
{
    return colorFromCssHex(text);
}

QColor GQml::opacity(const QColor &color, double opacity) const
{
    return withOpacity(color, opacity);
}
