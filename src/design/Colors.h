#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>

// A 0xRRGGBB value as an sRGB colour; bits above the lowest 24 are ignored,
// never read as alpha.
QColor colorFromHex(uint32_t hex, double opacity = 1.0);

// A stored colour text such as "#e5322d". Every "#" at either end is dropped,
// the rest is read as an unsigned 32-bit hexadecimal number (one optional sign;
// after "-" only zero). Empty or unreadable text gives the laser red 0xE5322D.
// Never fails.
QColor colorFromCssHex(const QString &text);
// The number colorFromCssHex reads, exposed for tests and for callers that
// compare values.
uint32_t hexValueFromCssHex(const QString &text);

// The colour with its alpha multiplied by opacity (0…1).
QColor withOpacity(QColor color, double opacity);

// Whether a palette describes a dark appearance. Qt 6.4 has no colour-scheme
// property, so it is inferred: a window colour darker than its text colour
// means a dark appearance.
bool isDarkPalette(const QPalette &palette);

// Whether the application's current palette is dark; light when there is no
// GUI application.
bool appearanceIsDark();

// The colour tokens. The dynamic ones resolve to their light or dark value each
// time they are read; the fixed ones are the same in both appearances.
namespace G {

QColor paper();
QColor paper2();
QColor sidebar();
QColor ink();
QColor ink2();
QColor rule();
QColor ruleStrong();
QColor signalInk();
QColor good();

QColor signal();
QColor onSignal();
QColor flagYellow();
QColor flagRed();
QColor flagNavy();
QColor flagWhite();
QColor flagInk();
QColor laserRed();

// The value of a dynamic token for a given appearance.
QColor dynamic(uint32_t light, uint32_t dark, bool darkAppearance);

} // namespace G
