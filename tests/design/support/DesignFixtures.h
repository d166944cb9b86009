#pragma once

#include "tracking/EngineRecords.h"

#include <QImage>

#include <vector>

// Small stand-ins for the engine's tables and the tracker's points, so the
// views can be drawn without the engine script.
namespace DesignFixtures {

// Pictograms for the six gestures and "open", in a 100-unit box, y down.
GlyphTable glyphs();

// A right hand, fingers spread, in the tracker's convention (fractions of the
// 4:3 window, not mirrored).
std::vector<Pt> hand();

// A transparent canvas to draw into.
QImage blank(QSize size);

// Sets the application palette to a light or dark one; the tokens follow.
void setAppearance(bool dark);

} // namespace DesignFixtures
