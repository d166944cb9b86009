/*
 * Turns 24-bit numbers and stored hex texts into QColor values, and picks a light or a dark number
 * for the tokens that follow the palette. Text goes through hexValueFromCssHex to a number and
 * then through colorFromHex, which the tokens reach with constants. No token keeps state: a
 * dynamic one asks appearanceIsDark() on each call, so a drawing must read it again after the
 * palette changes.
 */
#include "design/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// QColor rejects an alpha outside 0…1 with a warning; callers pass computed
// opacities, so keep them in range.
double clampedOpacity(double opacity)
{
    // NaN needs its own test: its comparisons are all false, so std::clamp would hand it back
    // unchanged.
    return std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
}

} // namespace

QColor colorFromHex(uint32_t hex, double opacity)
{
    QColor color = QColor::fromRgb(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
    color.setAlphaF(float(clampedOpacity(opacity)));
    return color;
}

QColor withOpacity(QColor color, double opacity)
{
    // Multiplies instead of replacing, so a colour at alpha 0.5 given opacity 0.5 ends near 0.25.
    color.setAlphaF(color.alphaF() * float(clampedOpacity(opacity)));
    return color;
}

uint32_t hexValueFromCssHex(const QString &text)
{
    constexpr uint32_t laserRed = 0xE5322D;
    QString digits = text;
    while (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char('#')))
        digits.chop(1);
    if (digits.isEmpty())
        return laserRed;

    bool negative = false;
    // Takes one sign at most: in "+-5" the "-" reaches the loop, is no digit and gives the red.
    if (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-')) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return laserRed;
    uint64_t value = 0;
    for (const QChar c : digits) {
        // The ASCII test is needed because isDigit() also accepts the digits of other scripts,
        // whose code minus '0' is far above 9.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                        : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                        : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                           : -1;
        if (digit < 0)
            return laserRed;
        value = value * 16 + uint64_t(digit);
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next step and the
        // multiplication cannot overflow 64 bits, however long the text.
        if (value > 0xFFFFFFFFull)
            return laserRed;
    }
    if (negative && value != 0)
        return laserRed;
    // Short forms are not widened: "#fff" is 0x000FFF, which colorFromHex turns into red 0, green
    // 15, blue 255.
    return uint32_t(value);
}

QColor colorFromCssHex(const QString &text)
{
    return colorFromHex(hexValueFromCssHex(text));
}

bool isDarkPalette(const QPalette &palette)
{
    // Equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool appearanceIsDark()
{
    // The cast also gives null when there is no application object at all.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return isDarkPalette(QGuiApplication::palette());
}

namespace G {

QColor dynamic(uint32_t light, uint32_t dark, bool darkAppearance)
{
    return colorFromHex(darkAppearance ? dark : light);
}

QColor paper() { return dynamic(0xECEBE5, 0x16150F, appearanceIsDark()); }
QColor paper2() { return dynamic(0xF6F5F1, 0x1F1D16, appearanceIsDark()); }
QColor sidebar() { return dynamic(0xE4E2DA, 0x121109, appearanceIsDark()); }
QColor ink() { return dynamic(0x1C1A14, 0xEDEAE0, appearanceIsDark()); }
QColor ink2() { return dynamic(0x5F5B4E, 0xA19C8B, appearanceIsDark()); }
QColor rule() { return dynamic(0xD3CFC2, 0x34312A, appearanceIsDark()); }
QColor ruleStrong() { return dynamic(0x1C1A14, 0xEDEAE0, appearanceIsDark()); }
QColor signalInk() { return dynamic(0x7A5A00, 0xF2B705, appearanceIsDark()); }
// Deep enough in the light appearance that a label in it reads at 4.5:1 on
// the grained paper.
QColor good() { return dynamic(0x286A43, 0x3FBF73, appearanceIsDark()); }

QColor signal() { return colorFromHex(0xF2B705); }
QColor onSignal() { return colorFromHex(0x1C1A14); }
QColor flagYellow() { return colorFromHex(0xF2B705); }
QColor flagRed() { return colorFromHex(0xD2281E); }
QColor flagNavy() { return colorFromHex(0x1B3765); }
QColor flagWhite() { return colorFromHex(0xF6F5F1); }
QColor flagInk() { return colorFromHex(0x1C1A14); }
QColor laserRed() { return colorFromHex(0xE5322D); }

} // namespace G
