#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The overlay's fixed colours (they do not follow the appearance) and the
// look of the status dot.
namespace OverlayLook {

QColor chipText();                    // label and chip text
QColor labelBackground();             // behind the label
QColor navBackground();               // behind the navigation chip
QColor statusRing();                  // ring of the status dot

// The system face, semibold, at a pixel size and letter spacing.
QFont chipFont(int pixelSize, double letterSpacing);

// Fill of the status dot for the engine's status word; clear for a word it
// does not know, so only the ring shows.
QColor statusFill(const QString &status);
// The dot is hidden while the status is "idle".
double statusOpacity(const QString &status);

} // namespace OverlayLook
