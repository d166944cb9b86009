#pragma once

#include "core/overlay/PointerPhysics.h"
#include "core/overlay/SpotStyle.h"

#include <QColor>
#include <QSizeF>

class QPainter;

// Paints one state of a PointerPhysics: the spotlight mask and ring, the
// fading laser trail, the laser's glow and its white core.
namespace PointerDrawing {

// `now` is the time of the step just made; `spotLive` is false when the
// spotlight shown is a locked one.
void draw(QPainter &painter, QSizeF size, const PointerPhysics &physics, double now, const QColor &laserColor,
          bool spotLive, SpotStyle spotStyle, double spotRadius);

} // namespace PointerDrawing
