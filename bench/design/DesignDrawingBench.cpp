// Prints how long the per-frame drawings take on this machine: the camera
// preview (a 640 × 480 frame, mirrored and aspect-filled into the camera
// tile's size), the hand skeleton over it, and a two-pose glyph.

#include "design/Components/CameraPreview.h"
#include "design/Components/GlyphView.h"
#include "design/Components/HandSkeleton.h"
#include "design/GrainBackground.h"
#include "tracking/EngineData.h"

#include <QGuiApplication>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Prints the mean of 300 rounds, not a median, and the clock also covers clearing the target and
// setting up the painter.
void measure(const char *name, QSize size, const std::function<void(QPainter &)> &draw)
{
    constexpr int rounds = 300;
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        // Clearing keeps translucent drawing from piling up over the rounds. The painter of the
        // round before has already ended with its scope, so the image is free to be filled.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        draw(painter);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    std::printf("%-34s %5d x %-5d %8.1f us per draw\n", name, size.width(), size.height(), spent.count() / rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(0x40, 0x38, 0x30));

    std::vector<Pt> hand;
    // The 21 points run along a diagonal from (0.3, 0.2) to (0.7, 0.8), so all of them lie inside
    // the unit square.
    for (int i = 0; i < 21; ++i)
        hand.push_back({0.3 + 0.02 * i, 0.2 + 0.03 * i});
    const auto bones = EngineData::builtInBones();

    GlyphPose pose;
    for (int i = 0; i < 6; ++i) {
        pose.segs.push_back({{double(i), 0}, {double(i), 10}});
        pose.dots.push_back({{double(i), 10}, QStringLiteral("tip"), true});
    }
    // Both names get the same pose of six strokes and six dots, so the two halves of the glyph
    // have equal content.
    const GlyphTable glyphs{{QStringLiteral("a"), pose}, {QStringLiteral("b"), pose}};

    // The first size has the frame's own 4:3 shape. The second is 16:9, so filling it scales 640 ×
    // 480 by 1.5 to 960 × 720, of which 540 rows fit.
    for (const QSize size : {QSize(420, 315), QSize(960, 540)}) {
        measure("camera preview", size, [&](QPainter &p) { CameraPreview::draw(p, size, frame); });
        measure("hand skeleton", size, [&](QPainter &p) {
            HandSkeleton::draw(p, size, hand, HandSkeleton::defaultStyle(), bones, EngineData::tips());
        });
        measure("grain background (light)", size,
                [&](QPainter &p) { GrainBackground::draw(p, QRectF(QPointF(), size), Qt::white, false); });
    }
    measure("glyph a>b", QSize(66, 50), [&](QPainter &p) {
        GlyphView::drawSpec(p, glyphs, QStringLiteral("a>b"), QSizeF(66, 50), {Qt::black, Qt::yellow, QColor()});
    });
    return 0;
}
