#include "core/overlay/OverlayMask.h"

#include <gtest/gtest.h>

TEST(OverlayMask, keepsOnlyWhatIsDrawn)
{
    const QSize screen(800, 600);
    struct Case
    {
        const char *name;
        OverlayMaskInput input;
        std::vector<QPoint> kept;
        std::vector<QPoint> cut;
    };
    const std::vector<Case> cases = {
        {"nothing drawn keeps nothing on the window", {screen}, {}, {{0, 0}, {400, 300}, {799, 599}}},
        {"the black screen keeps everything", {screen, true, QPointF(100, 100)}, {{0, 0}, {799, 599}}, {}},
        {"the laser keeps its dot", {screen, false, QPointF(100, 100)}, {{100, 100}, {108, 100}},
         {{100, 115}, {0, 0}}},
        {"a spotlight keeps its ring, not its inside or outside",
         {screen, false, std::nullopt, QPointF(400, 300), 90}, {{490, 300}, {400, 210}},
         {{400, 300}, {450, 300}, {500, 300}}},
        {"the labels keep their boxes, cut at the window's edge",
         {screen, false, std::nullopt, std::nullopt, 0, {QRect(700, 10, 200, 30)}}, {{710, 20}, {799, 39}},
         {{699, 20}}},
    };
    for (const Case &c : cases) {
        const QRegion mask = overlayMask(c.input);
        EXPECT_FALSE(mask.isEmpty()) << c.name;
        for (QPoint p : c.kept)
            EXPECT_TRUE(mask.contains(p)) << c.name << " " << p.x() << "," << p.y();
        for (QPoint p : c.cut)
            EXPECT_FALSE(mask.contains(p)) << c.name << " " << p.x() << "," << p.y();
    }
}
