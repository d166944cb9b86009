#pragma once

#include "core/overlay/PointerPhysics.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where one frame of PointerDrawing paints, so that the next frame redraws
// only what changed: a spotlight darkens the whole canvas, but between two
// frames that both have one only its circles differ.
struct PointerFootprint
{
    std::optional<QPointF> spot;
    bool spotLive = false;
    QRectF pointer; // trail and laser, empty when neither is drawn

    static PointerFootprint of(const PointerPhysics &physics, bool spotLive);

    // The part of a canvas of `size` that differs between two frames.
    static QRectF changedArea(const PointerFootprint &before, const PointerFootprint &after, QSizeF size,
                              double spotRadius);
};
