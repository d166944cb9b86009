/*
 * Runs one table of overlay states through overlayMask and probes the region each returns: some
 * pixels must be inside it, others outside. Many of the probes sit on or next to the edges of a
 * shape, so they pin its outline without depending on how the region is put together from
 * rectangles.
 */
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
    // In the label case the box runs from x 700 to 900 but the screen ends at 800, so 799,39 is
    // its last kept pixel (10 + 30 - 1 = 39).
    const std::vector<Case> cases = {
        {"nothing drawn keeps nothing on the window", {screen}, {}, {{0, 0}, {400, 300}, {799, 599}}},
        {"the black screen keeps everything", {screen, true, QPointF(100, 100)}, {{0, 0}, {799, 599}}, {}},
        {"the laser keeps its dot", {screen, false, QPointF(100, 100)}, {{100, 100}, {108, 100}},
         {{100, 115}, {0, 0}}},
        {"a spotlight keeps its ring, not its inside or outside",
         {screen, false, std::nullopt, QPointF(400, 300), 90}, {{490, 300}, {400, 210}},
         {{400, 300}, {450, 300}, {500, 300}}},
        {"the labels keep their boxes, cut at the window's edge",
         {screen, false, std::nullopt, std::nullopt, 0, {{QRect(700, 10, 200, 30)}}}, {{710, 20}, {799, 39}},
         {{699, 20}}},
        {"a rounded label keeps its rounded shape, not the box's corners",
         {screen, false, std::nullopt, std::nullopt, 0, {{QRect(100, 10, 60, 20), 3}}},
         {{101, 13}, {130, 10}, {100, 20}, {158, 27}},
         {{100, 10}, {159, 10}, {100, 29}, {159, 29}}},
        {"a capsule and a circle lose their whole corners",
         {screen, false, std::nullopt, std::nullopt, 0, {{QRect(300, 500, 120, 30), 15}, {QRect(600, 20, 12, 12), 6}}},
         {{360, 515}, {301, 515}, {360, 500}, {606, 26}, {606, 20}},
         {{302, 502}, {417, 527}, {600, 20}, {611, 31}}},
    };
    for (const Case &c : cases) {
        const QRegion mask = overlayMask(c.input);
        // The region must hold some pixel even when nothing is drawn, yet not 0,0, 400,300 or
        // 799,599.
        EXPECT_FALSE(mask.isEmpty()) << c.name;
        for (QPoint p : c.kept)
            EXPECT_TRUE(mask.contains(p)) << c.name << " " << p.x() << "," << p.y();
        for (QPoint p : c.cut)
            EXPECT_FALSE(mask.contains(p)) << c.name << " " << p.x() << "," << p.y();
    }
}
