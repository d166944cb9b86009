/*
 * Checks the logo in its three forms: the bare geometry, the coloured tile and the status icon
 * whose dot shows the run state. LogoGeometry holds the strokes and the dot in one fixed
 * coordinate system, and the tests convert its points to pixels with the same scale and offset
 * that the painters use. Each expected pixel therefore follows from the geometry, and a change of
 * scale in a painter has to be repeated here.
 */
#include "design/Colors.h"
#include "design/LogoGeometry.h"
#include "design/LogoTilePainter.h"
#include "design/StatusIcon.h"

#include "DesignFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage canvas(int width, int height)
{
    return DesignFixtures::blank({width, height});
}

TEST(LogoGeometry, PathPlacesEveryStrokeByScaleAndOrigin)
{
    const QPainterPath path = LogoGeometry::path(0.5, QPointF(10, 20));
    const auto subpaths = path.toSubpathPolygons();
    ASSERT_EQ(subpaths.size(), 9);
    // The scale is applied before the origin is added: 560 × 0.5 + 10 = 290 and 303 × 0.5 + 20 =
    // 171.5.
    EXPECT_EQ(subpaths[0].front(), QPointF(560 * 0.5 + 10, 303 * 0.5 + 20));
    EXPECT_EQ(subpaths[1].size(), 4);
    EXPECT_EQ(subpaths[8].back(), QPointF(705 * 0.5 + 10, 1140 * 0.5 + 20));
    const QRectF bounds = LogoGeometry::bounds();
    // The bounds have to cover the dot as well, which is not part of the path.
    EXPECT_TRUE(bounds.contains(LogoGeometry::path(1, {}).boundingRect()));
    EXPECT_TRUE(bounds.contains(LogoGeometry::dot()));
}

TEST(LogoTile, IsAYellowRoundedTileWithAnOrangeAndRedDot)
{
    const int side = 280;
    QImage image = canvas(side, side);
    QPainter painter(&image);
    LogoTilePainter::draw(painter, side);
    painter.end();

    // Pixels per logo unit: 1254 units span the side, so at 280 pixels one unit is about 0.223.
    const double s = side / 1254.0;
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "the corner is rounded off";
    EXPECT_EQ(image.pixelColor(side - 30, side / 2).rgb(), G::signal().rgb());
    EXPECT_EQ(image.pixelColor((LogoGeometry::dot() * s).toPoint()).rgb(), colorFromHex(0xFF3B30).rgb());
    // 64 units are about 14 pixels here, which is past the red centre and on the orange around it.
    EXPECT_EQ(image.pixelColor((LogoGeometry::dot() * s + QPointF(64 * s, 0)).toPoint()).rgb(),
              colorFromHex(0xFF9500).rgb());
    EXPECT_EQ(image.pixelColor((LogoGeometry::tip() * s).toPoint()).rgb(), G::flagInk().rgb());
}

// Where the dot lands when the icon is drawn in a `side`-high square.
QPointF iconDot(double side, double *scale)
{
    *scale = side / 1110 * 0.96;
    // The logo point (720, 615) sits at the centre of the square. For a side of 360 the scale is
    // 360 / 1110 × 0.96, about 0.311. It is also handed back through the pointer, which must not
    // be null, so that callers can convert distances.
    return QPointF(side / 2, side / 2) + (LogoGeometry::dot() - QPointF(720, 615)) * *scale;
}

// Drawn at 360 pixels because the parts of the dot are too fine to sample at icon size: 45 units
// are 14 pixels here but less than one at 18.
QImage icon(RunState state, int side = 360)
{
    QImage image = canvas(side, side);
    QPainter painter(&image);
    StatusIcon::draw(painter, QRectF(0, 0, side, side), state);
    return image;
}

TEST(StatusIcon, TheDotShowsTheRunState)
{
    double s = 0;
    const QPointF dot = iconDot(360, &s);
    // Samples to the right of the dot's centre, with the radius in logo units. The limit of 200
    // leaves room for softened edges.
    const auto inked = [&](const QImage &image, double radius) {
        return image.pixelColor((dot + QPointF(radius * s, 0)).toPoint()).alpha() > 200;
    };
    struct Case
    {
        RunState state;
        // Whether there is ink at 0, 45, 65 and 110 units from the centre.
        bool centre, between, ring, outside;
    };
    // On is a filled disc, paused is a ring with an empty middle, and off is a ring around a
    // separate centre. Nothing is inked at 110 units in any state, which keeps the dot apart from
    // the hand.
    const Case cases[] = {
        {RunState::on, true, true, true, false},
        {RunState::paused, false, false, true, false},
        {RunState::off, true, false, true, false},
    };
    for (const Case &c : cases) {
        const QImage image = icon(c.state);
        EXPECT_EQ(inked(image, 0), c.centre) << int(c.state);
        EXPECT_EQ(inked(image, 45), c.between) << int(c.state);
        EXPECT_EQ(inked(image, 65), c.ring) << int(c.state);
        EXPECT_EQ(inked(image, 110), c.outside) << int(c.state);
    }
}

TEST(StatusIcon, TheHandIsTheSameInEveryState)
{
    double s = 0;
    const QPointF dot = iconDot(360, &s);
    QImage images[] = {icon(RunState::off), icon(RunState::on), icon(RunState::paused)};
    // Blank out the dot's square; the rest must match.
    for (QImage &image : images) {
        QPainter painter(&image);
        // Clear mode really erases. With the default mode, filling with a transparent colour would
        // leave the dot in place and the images would differ.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRectF(dot - QPointF(100 * s, 100 * s), QSizeF(200 * s, 200 * s)), Qt::transparent);
    }
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(images[0], images[2]);
    // Three blank images would also be equal, so this makes sure that the hand was drawn.
    EXPECT_GT(images[0].pixelColor((QPointF(180, 180) + (LogoGeometry::tip() - QPointF(720, 615)) * s).toPoint())
                  .alpha(),
              200);
}

TEST(StatusIcon, ImagesAre18PointsAndCentredInWideRectangles)
{
    const QImage one = StatusIcon::image(RunState::on);
    EXPECT_EQ(one.size(), QSize(18, 18));
    // The scale adds pixels but not size: 18 points × 2 = 36 pixels, and the pixel ratio of 2
    // keeps the image at 18 points.
    const QImage two = StatusIcon::image(RunState::on, 2);
    EXPECT_EQ(two.size(), QSize(36, 36));
    EXPECT_EQ(two.devicePixelRatio(), 2);
    EXPECT_NE(StatusIcon::image(RunState::on), StatusIcon::image(RunState::off));
    EXPECT_EQ(StatusIcon::accessibilityDescription(), QStringLiteral("Korvani"));
    EXPECT_FALSE(StatusIcon::icon(RunState::paused).isNull());

    // A wider than high rectangle draws as its centred square would, the
    // extra width left empty on both sides.
    QImage wide = canvas(400, 200);
    QPainter widePainter(&wide);
    StatusIcon::draw(widePainter, QRectF(0, 0, 400, 200), RunState::on);
    widePainter.end();
    QImage square = canvas(400, 200);
    QPainter squarePainter(&square);
    // The square in the middle of the 400×200 rectangle starts at (400 - 200) / 2 = 100.
    StatusIcon::draw(squarePainter, QRectF(100, 0, 200, 200), RunState::on);
    squarePainter.end();
    EXPECT_EQ(wide, square);
    EXPECT_EQ(wide.copy(0, 0, 100, 200), canvas(100, 200));
    EXPECT_EQ(wide.copy(300, 0, 100, 200), canvas(100, 200));
}

} // namespace
