#pragma once

#include "design/RunState.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The tray icon: the logo's hand in one colour, its dot showing the run state
// (on: a filled dot; paused: a ring; off: a ring with a small centre disc),
// and at tray sizes beside the finger a badge that still reads there (on: a
// disc; paused: a pause sign; off: none).
namespace StatusIcon {

constexpr int side = 18;

// What assistive technology reads for the icon (the tray's tool tip).
QString accessibilityDescription();

// The mark centred in `rect`, scaled to its height. A valid `lit` fills the
// dot of the on state in that colour instead of the ink, ringed thinly in the
// logo's line ink as on the tile, so that it holds on any panel.
void draw(QPainter &painter, const QRectF &rect, RunState state, const QColor &ink = Qt::black,
          const QColor &lit = QColor());

// A new 18 × 18-point image for the state at the given pixel ratio, on a
// transparent ground. Black by default, like a template image; a tray on a
// dark panel may ask for a light ink.
QImage image(RunState state, double devicePixelRatio = 1, const QColor &ink = Qt::black);

// The image at 1× and 2×, for a tray icon.
QIcon icon(RunState state, const QColor &ink = Qt::black);

} // namespace StatusIcon
