/*
 * Checks the two textures laid on the app's surfaces: paper grain and a faint grid of lines. Grain
 * supplies a fixed tile of noise, which GrainBackground repeats and blends into the paper colour,
 * differently for light and dark. DraftGrid computes its line positions from a length and then
 * paints them. Expected values are worked out from the same formulas and compared with single
 * pixels.
 */
#include "design/Colors.h"
#include "design/DraftGrid.h"
#include "design/Grain.h"
#include "design/GrainBackground.h"

#include "DesignFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QImage canvas(int width, int height)
{
    return DesignFixtures::blank({width, height});
}

TEST(Grain, IsAFixedLightGreyNoise)
{
    const QByteArray bytes = Grain::bytes();
    ASSERT_EQ(bytes.size(), 160 * 160);
    // The noise must come out the same on each run, so its first bytes are pinned. The cast is
    // needed because char may be signed, and 245 would then read as -11.
    EXPECT_EQ(uint8_t(bytes[0]), 245);
    EXPECT_EQ(uint8_t(bytes[1]), 202);
    EXPECT_EQ(uint8_t(bytes[2]), 188);
    EXPECT_EQ(uint8_t(bytes[3]), 221);
    const auto [low, high] = std::minmax_element(bytes.begin(), bytes.end(),
                                                 [](char l, char r) { return uint8_t(l) < uint8_t(r); });
    EXPECT_EQ(uint8_t(*low), 150);
    EXPECT_EQ(uint8_t(*high), 255);

    const QImage &tile = Grain::image();
    ASSERT_EQ(tile.size(), QSize(160, 160));
    EXPECT_EQ(tile.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(tile.constScanLine(0)[0], 245);
    // Byte 160 starts the second row, so the tile is filled row by row.
    EXPECT_EQ(tile.constScanLine(1)[0], uint8_t(bytes[160]));
    EXPECT_EQ(tile.constScanLine(159)[159], uint8_t(bytes[160 * 160 - 1]));
}

// The grain over a colour, pixel by pixel against the blend formula: multiply
// at 0.22 darkens light paper a little, screen at 0.05 lightens dark paper a
// little, and one texture pixel covers half a point.
TEST(GrainBackground, MultipliesInLightAndScreensInDark)
{
    const QByteArray grain = Grain::bytes();
    for (bool dark : {false, true}) {
        const QColor paper = colorFromHex(dark ? 0x16150F : 0xECEBE5);
        QImage image = canvas(200, 200);
        QPainter painter(&image);
        GrainBackground::draw(painter, QRectF(0, 0, 200, 200), paper, dark);
        painter.end();
        // Two texture pixels per point make the 160-pixel tile repeat every 80 points. (79, 79) is
        // the last point of the first tile and (80, 0) starts the next one.
        for (const QPoint at : {QPoint(0, 0), QPoint(3, 7), QPoint(79, 79), QPoint(80, 0), QPoint(123, 45)}) {
            // A screen pixel samples one of the 2 × 2 texels under it.
            const int red = qRed(image.pixel(at));
            bool matched = false;
            for (int dy : {0, 1}) {
                for (int dx : {0, 1}) {
                    // For (123, 45) with no offset the column is 246 % 160 = 86 and the row is 90,
                    // which gives index 90 × 160 + 86 = 14486.
                    const int index = ((2 * at.y() + dy) % 160) * 160 + (2 * at.x() + dx) % 160;
                    const double g = uint8_t(grain[index]) / 255.0;
                    const double c = paper.redF();
                    // Light paper has red 236, and the darkest grain, 150, brings it to about 215.
                    // Dark paper has red 22, and the brightest grain, 255, lifts it to about 34.
                    const double expected = dark ? (1 - 0.05) * c + 0.05 * (1 - (1 - c) * (1 - g))
                                                 : (1 - 0.22) * c + 0.22 * c * g;
                    // Allows 2.5 of 255 levels for rounding in the 8-bit blending.
                    matched = matched || std::abs(red / 255.0 - expected) <= 2.5 / 255;
                }
            }
            EXPECT_TRUE(matched) << at.x() << "," << at.y() << " dark " << dark << " red " << red;
            // Equality is allowed because white grain leaves light paper unchanged.
            if (dark)
                EXPECT_GE(red, paper.red());
            else
                EXPECT_LE(red, paper.red());
        }
    }
}

TEST(DraftGrid, LinesStartAt79AndRepeatEvery80Points)
{
    using Positions = std::vector<double>;
    // A line at 79 fills the pixel from 79 to 80, so a length of 79 has no room for it and 80 is
    // the first that does. Likewise 159 needs a length of 160.
    EXPECT_EQ(DraftGrid::linePositions(79), Positions{});
    EXPECT_EQ(DraftGrid::linePositions(0), Positions{});
    EXPECT_EQ(DraftGrid::linePositions(80), Positions{79});
    EXPECT_EQ(DraftGrid::linePositions(100), Positions{79});
    EXPECT_EQ(DraftGrid::linePositions(159), Positions{79});
    EXPECT_EQ(DraftGrid::linePositions(160), (Positions{79, 159}));
    EXPECT_EQ(DraftGrid::linePositions(400), (Positions{79, 159, 239, 319, 399}));
}

TEST(DraftGrid, PaintsFaintInkLinesWithCrossingsNoDarker)
{
    QImage image = canvas(160, 100);
    QPainter painter(&image);
    DraftGrid::draw(painter, QSizeF(160, 100));
    painter.end();

    const int line = image.pixelColor(79, 10).alpha();
    EXPECT_NEAR(line, 0.05 * 255, 1.5);
    EXPECT_EQ(image.pixelColor(159, 10).alpha(), line);
    EXPECT_EQ(image.pixelColor(10, 79).alpha(), line);
    // Painting two lines over each other would give 0.05 + 0.95 × 0.05, an alpha of about 25
    // instead of 13, so a crossing must be painted once.
    EXPECT_EQ(image.pixelColor(79, 79).alpha(), line) << "a crossing is as faint as a line";
    // Clear pixels on both sides show that a line is one pixel wide and does not blur into its
    // neighbours. Row 99 is the last of the canvas and gets no closing line.
    for (const QPoint off : {QPoint(78, 10), QPoint(80, 10), QPoint(10, 78), QPoint(10, 80), QPoint(10, 99)})
        EXPECT_EQ(image.pixelColor(off).alpha(), 0) << off.x() << "," << off.y();

    QImage small = canvas(79, 79);
    QPainter smallPainter(&small);
    DraftGrid::draw(smallPainter, QSizeF(79, 79));
    smallPainter.end();
    EXPECT_EQ(small, canvas(79, 79));
}

} // namespace
