#pragma once

#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>
#include <vector>

// What the overlay shows, for a window that cannot be see-through (no
// compositing manager): its shape is cut to what is drawn, because every pixel
// it keeps is opaque. The black screen keeps everything; the laser keeps its
// dot (the bright middle of its glow, without the fading trail); a spotlight
// keeps only its ring, as dimming the rest is not possible; the labels, the
// status dot and the navigation chip keep their own rounded shapes, so no
// black corner shows around them.
struct HudShape
{
    QRect box;
    double cornerRadius = 0; // half the box's height or width: a capsule or a circle
};

struct OverlayMaskInput
{
    QSize size;
    bool blank = false;
    std::optional<QPointF> laser;
    std::optional<QPointF> spot;
    double spotRadius = 0;
    std::vector<HudShape> hud; // the shown labels, dot and chips
};

// Radius kept around the laser, and the half width of the kept ring.
inline constexpr int laserDotRadius = 11;
inline constexpr int spotRingHalfWidth = 3;

// The region to keep. Never empty: a window with an empty shape would show
// whole, so nothing to show keeps one pixel outside the window.
QRegion overlayMask(const OverlayMaskInput &input);
