/*
 * Holds the logo as fixed coordinates in one shared space. The tip is where the first stroke
 * starts and the knuckles are stroke ends, so moving a stroke means moving its marker too.
 */
#include "design/LogoGeometry.h"

namespace LogoGeometry {

const std::vector<std::vector<QPointF>> &strokes()
{
    static const std::vector<std::vector<QPointF>> lines{
        {{560, 303}, {557, 655}},
        {{557, 655}, {690, 612}, {820, 638}, {935, 708}},
        {{690, 612}, {690, 545}},
        {{820, 638}, {822, 565}},
        {{935, 708}, {930, 635}},
        {{557, 655}, {612, 840}},
        {{640, 832}, {555, 960}, {705, 1140}},
        {{625, 860}, {705, 1140}},
        {{935, 708}, {705, 1140}},
    };
    return lines;
}

const std::vector<QPointF> &knuckles()
{
    static const std::vector<QPointF> points{{690, 545}, {822, 565}, {930, 635}, {612, 840}};
    return points;
}

QPointF tip()
{
    return {560, 303};
}

QPointF dot()
{
    return {560, 155};
}

QRectF bounds()
{
    return {440, 60, 560, 1110};
}

// Scales first, then shifts: at scale 0.1 with origin (10, 20), the point (560, 303) lands at (66,
// 50.3). Strokes must not be empty, because front() is read unchecked.
QPainterPath path(double scale, QPointF origin)
{
    QPainterPath out;
    for (const auto &stroke : strokes()) {
        out.moveTo(stroke.front() * scale + origin);
        for (size_t i = 1; i < stroke.size(); ++i)
            out.lineTo(stroke[i] * scale + origin);
    }
    return out;
}

} // namespace LogoGeometry
