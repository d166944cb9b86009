#include "DesignFixtures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTransform>

#include <cmath>

namespace DesignFixtures {
namespace {

// One upright hand seen from the back: the wrist, four knuckles, a thumb;
// raised fingers reach up to a tip, folded ones end in a short stub. The
// whole pose is turned by `degrees` about the palm's centre.
GlyphPose pose(std::vector<bool> up, bool thumbOut, double degrees, int hotFinger = -1)
{
    const QTransform turn = QTransform().translate(50, 60).rotate(degrees).translate(-50, -60);
    const auto at = [&](double x, double y) {
        const QPointF p = turn.map(QPointF(x, y));
        return Pt{p.x(), p.y()};
    };
    GlyphPose out;
    const Pt wrist = at(50, 95);
    const double knuckleX[4] = {32, 44, 56, 68};
    out.segs.push_back({wrist, at(32, 58)});
    out.segs.push_back({wrist, at(68, 60)});
    out.segs.push_back({at(32, 58), at(68, 60)});
    for (int finger = 0; finger < 4; ++finger) {
        const double x = knuckleX[finger];
        const double base = finger == 3 ? 60 : 58;
        const Pt knuckle = at(x, base);
        const Pt end = up[size_t(finger)] ? at(x + (finger - 1.5) * 3, 14 + std::abs(finger - 1.2) * 6)
                                          : at(x, base - 9);
        out.segs.push_back({knuckle, end});
        out.dots.push_back({knuckle, QStringLiteral("knuckle"), std::nullopt});
        if (up[size_t(finger)])
            out.dots.push_back({end, QStringLiteral("tip"), finger == hotFinger ? std::optional(true) : std::nullopt});
        else
            out.dots.push_back({end, QStringLiteral("joint"), std::nullopt});
    }
    const Pt thumbBase = at(36, 80);
    const Pt thumbEnd = thumbOut ? at(14, 56) : at(40, 64);
    out.segs.push_back({wrist, thumbBase});
    out.segs.push_back({thumbBase, thumbEnd});
    out.dots.push_back({thumbEnd, QString::fromLatin1(thumbOut ? "tip" : "joint"), std::nullopt});
    return out;
}

} // namespace

GlyphTable glyphs()
{
    return {
        {QStringLiteral("point-up"), pose({true, false, false, false}, false, 0, 0)},
        {QStringLiteral("point-right"), pose({true, false, false, false}, false, 90, 0)},
        {QStringLiteral("point-left"), pose({true, false, false, false}, false, -90, 0)},
        {QStringLiteral("peace"), pose({true, true, false, false}, false, 0, 1)},
        {QStringLiteral("fist"), pose({false, false, false, false}, false, 0)},
        {QStringLiteral("three"), pose({true, true, true, false}, false, 0, 2)},
        {QStringLiteral("open"), pose({true, true, true, true}, true, 0)},
    };
}

std::vector<Pt> hand()
{
    // Wrist, thumb (4), then index, middle, ring, little (4 each), base to tip.
    return {{0.50, 0.85}, {0.42, 0.78}, {0.36, 0.70}, {0.32, 0.62}, {0.29, 0.55}, {0.43, 0.55},
            {0.42, 0.43}, {0.41, 0.35}, {0.40, 0.28}, {0.50, 0.53}, {0.50, 0.40}, {0.50, 0.31},
            {0.50, 0.23}, {0.57, 0.55}, {0.58, 0.43}, {0.59, 0.35}, {0.60, 0.29}, {0.63, 0.59},
            {0.66, 0.50}, {0.68, 0.44}, {0.70, 0.39}};
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void setAppearance(bool dark)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x10, 0x10, 0x10));
    QGuiApplication::setPalette(palette);
}

} // namespace DesignFixtures
