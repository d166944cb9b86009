#pragma once

#include "tracking/EngineRecords.h"

#include <QImage>

#include <vector>

// Small stand-ins for the tracker's points and the desktop's appearance, so
// the views can be drawn in tests.
namespace DesignFixtures {

// A right hand, fingers spread, in the tracker's convention (fractions of the
// 4:3 window, not mirrored).
std::vector<Pt> hand();

// A transparent canvas to draw into.
QImage blank(QSize size);

// Sets the application palette to a light or dark one; the tokens follow.
void setAppearance(bool dark);

} // namespace DesignFixtures
