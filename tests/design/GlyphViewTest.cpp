#include "design/Colors.h"
#include "design/Components/GlyphView.h"

#include "DesignFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QColor ink = colorFromHex(0x1C1A14);
const QColor signal = colorFromHex(0xF2B705);

GlyphDot dot(double x, double y, const char *size, bool hot = false)
{
    return {{x, y}, QString::fromLatin1(size), hot ? std::optional(true) : std::nullopt};
}

// Two tips on one horizontal line: a hot one on the left, a plain one on the
// right; a vertical stroke; and a pose whose only stroke has three points.
GlyphTable table()
{
    return {
        {QStringLiteral("pair"), {{}, {dot(0, 0, "tip", true), dot(10, 0, "tip")}}},
        {QStringLiteral("upright"), {{{{5, 0}, {5, 10}}}, {}}},
        {QStringLiteral("bent"), {{{{0, 0}, {10, 0}, {10, 10}}}, {dot(0, 10, "knuckle")}}},
        {QStringLiteral("empty"), {}},
    };
}

QImage blank(QSize size = {440, 440})
{
    return DesignFixtures::blank(size);
}

QImage draw(const QString &spec, QSize size = {440, 440})
{
    QImage image = blank(size);
    QPainter painter(&image);
    GlyphView::drawSpec(painter, table(), spec, size, {ink, signal, QColor()});
    return image;
}

TEST(GlyphView, NamesWithoutAPoseDrawNothing)
{
    for (const char *spec : {"unknown", "", ">", ">>>", "empty"})
        EXPECT_EQ(draw(QString::fromLatin1(spec)), blank()) << spec;
}

TEST(GlyphView, AHotTipIsLargerAndInTheSignalColour)
{
    // Box 440 high: u = 10. The x span 10 scales by 0.8 × 440 / 10 = 35.2, so
    // the tips sit 176 points either side of the centre.
    const QImage image = draw(QStringLiteral("pair"));
    const QPoint hot(220 - 176, 220), plain(220 + 176, 220);
    EXPECT_EQ(image.pixelColor(hot).rgb(), signal.rgb());
    EXPECT_EQ(image.pixelColor(hot + QPoint(33, 0)).rgb(), signal.rgb()) << "3.6 u";
    EXPECT_EQ(image.pixelColor(hot + QPoint(39, 0)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(plain).rgb(), ink.rgb());
    EXPECT_EQ(image.pixelColor(plain + QPoint(21, 0)).rgb(), ink.rgb()) << "2.4 u";
    EXPECT_EQ(image.pixelColor(plain + QPoint(27, 0)).alpha(), 0);
}

TEST(GlyphView, TheFirstOfTwoPosesIsSmallFaintAndNeverHot)
{
    const QImage image = draw(QStringLiteral("pair>pair"));
    // The first pose's box is (0, 52.8, 184.8, 334.4): u = 7.6, scale 14.78.
    const QPoint hot(qRound(92.4 - 73.9), 220);
    const QColor faint = image.pixelColor(hot);
    EXPECT_EQ(faint.alpha(), qRound(0.35 * 255));
    EXPECT_EQ(image.pixelColor(hot + QPoint(16, 0)).alpha(), faint.alpha()) << "2.4 u";
    EXPECT_EQ(image.pixelColor(hot + QPoint(21, 0)).alpha(), 0) << "not 3.6 u";
    for (int y = 0; y < 440; ++y) {
        for (int x = 0; x < 185; ++x)
            ASSERT_NE(image.pixelColor(x, y).rgb(), signal.rgb()) << x << "," << y;
    }
    // The second pose keeps its highlight.
    EXPECT_EQ(image.pixelColor(qRound(0.58 * 440 + 92.4 - 0.8 * 184.8 / 2), 220).rgb(), signal.rgb());
}

TEST(GlyphView, TheArrowIsDrawnEvenWhenAPoseIsUnknown)
{
    const QImage image = draw(QStringLiteral("unknown>nothing"));
    EXPECT_EQ(image.pixelColor(220, 220).rgb(), ink.rgb());
    // The arrow spans 0.43 w … 0.57 w with round caps of 10 points.
    EXPECT_EQ(image.copy(0, 0, 175, 440), blank({175, 440}));
    EXPECT_EQ(image.copy(265, 0, 175, 440), blank({175, 440}));
}

TEST(GlyphView, OnlyTheFirstTwoNamesAreDrawn)
{
    EXPECT_EQ(draw(QStringLiteral("pair>upright>bent")), draw(QStringLiteral("pair>upright")));
}

TEST(GlyphView, AGlyphOnOneVerticalLineScalesByItsHeight)
{
    // Width 100, height 400: the zero x span counts as 0.001, so the scale is
    // 0.8 × 400 / 10 and the stroke runs from y 40 to y 360.
    const QImage image = draw(QStringLiteral("upright"), {100, 400});
    EXPECT_EQ(image.pixelColor(50, 60).rgb(), ink.rgb());
    EXPECT_EQ(image.pixelColor(50, 340).rgb(), ink.rgb());
    EXPECT_EQ(image.pixelColor(50, 15).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 385).alpha(), 0);
}

TEST(GlyphView, AStrokeThatIsNotAPairIsSkipped)
{
    const QImage image = draw(QStringLiteral("bent"));
    // The bounds still count its points: the knuckle at (0, 10) maps to the
    // lower left; the three-point stroke along the top is not drawn.
    EXPECT_EQ(image.pixelColor(44, 396).rgb(), ink.rgb());
    EXPECT_EQ(image.pixelColor(220, 44).alpha(), 0);
}

} // namespace
