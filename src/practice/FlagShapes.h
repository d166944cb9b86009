#pragma once

class QPainter;

// Flag designs shared by the course slides and the mini flags.
namespace FlagShapes {

// Yellow, red below the diagonal from the top-right to the bottom-left.
void diagonal(QPainter &painter, double w, double h);
// Five equal bands from the top: navy, white, red, white, navy.
void bands(QPainter &painter, double w, double h);

} // namespace FlagShapes
