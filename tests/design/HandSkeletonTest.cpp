/*
 * Checks how a hand of 21 tracked points is drawn as bones, joints and finger tips. Points come in
 * as fractions of the picture, place mirrors them and scales them to the view, and draw paints
 * them with the style, the bone pairs and the set of tips it is given. Lists from QML are first
 * converted by pointsFromList. Most checks compare whole images or single pixels.
 */
#include "design/Colors.h"
#include "design/Components/HandSkeleton.h"

#include "DesignFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Each bone is a list of joint indices; the type does not force a length of two, which a test
// below makes use of.
const HandTables::Bones bones{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 5}, {5, 6}, {6, 7}, {7, 8}, {0, 17}};
const std::set<int> tips{4, 8, 12, 16, 20};

HandSkeleton::Style style()
{
    // Pure green, blue and red for bone, joint and tip, so that a pixel's colour tells which part
    // painted it.
    return {colorFromHex(0x00FF00), colorFromHex(0x0000FF), colorFromHex(0xFF0000), 3, 6, 3};
}

QImage draw(const std::optional<std::vector<Pt>> &points, const HandTables::Bones &pairs = bones)
{
    QImage image = DesignFixtures::blank({200, 150});
    QPainter painter(&image);
    HandSkeleton::draw(painter, image.size(), points, style(), pairs, tips);
    return image;
}

std::vector<Pt> line(size_t count)
{
    std::vector<Pt> points;
    // The steps are small enough to keep even 22 points in view, the last at x = 0.89. A blank
    // image is therefore due to the count and not to points outside.
    for (size_t i = 0; i < count; ++i)
        points.push_back({0.05 + 0.04 * double(i), 0.5});
    return points;
}

TEST(HandSkeleton, DrawsNothingUnlessGivenExactly21Points)
{
    const QImage nothing = DesignFixtures::blank({200, 150});
    EXPECT_EQ(draw(std::nullopt), nothing);
    EXPECT_EQ(draw(line(0)), nothing);
    EXPECT_EQ(draw(line(20)), nothing);
    EXPECT_EQ(draw(line(22)), nothing);
    EXPECT_NE(draw(line(21)), nothing);
}

TEST(HandSkeleton, PointsAreMirroredLikeThePreview)
{
    // x becomes (1 - 0.1) × 200 = 180 and y becomes 0.2 × 150 = 30. Points outside the picture are
    // not clamped: x = -0.5 lands at 300, beyond the right edge.
    EXPECT_EQ(HandSkeleton::place({0.1, 0.2}, {200, 150}), QPointF(180, 30));
    EXPECT_EQ(HandSkeleton::place({1, 1}, {200, 150}), QPointF(0, 150));
    EXPECT_EQ(HandSkeleton::place({-0.5, 0}, {200, 150}), QPointF(300, 0));

    // Index finger tip (8) at x = 0.1 lands at 90 % of the width, as a tip.
    std::vector<Pt> points = line(21);
    points[8] = {0.1, 0.2};
    const QImage image = draw(points);
    EXPECT_EQ(image.pixelColor(180, 30).rgb(), colorFromHex(0xFF0000).rgb());
    // Four pixels from the centre lies outside a joint's radius of 3 but inside a tip's radius of
    // 6.
    EXPECT_EQ(image.pixelColor(180 + 4, 30).rgb(), colorFromHex(0xFF0000).rgb()) << "tip radius 6";
    EXPECT_EQ(image.pixelColor(20, 30).alpha(), 0);
    // Joint 0 at x = 0.05 is a plain joint at 95 %.
    EXPECT_EQ(image.pixelColor(190, 75).rgb(), colorFromHex(0x0000FF).rgb());
    // The bone from 7 to 8 runs between their mirrored places.
    const QPointF seven = HandSkeleton::place(points[7], image.size());
    // Halfway between the joints, far enough from both discs for only the bone to colour the
    // pixel.
    const QPointF middle = (seven + QPointF(180, 30)) / 2;
    EXPECT_EQ(image.pixelColor(middle.toPoint()).rgb(), colorFromHex(0x00FF00).rgb());
}

TEST(HandSkeleton, QmlPointListsAreReadWholeOrNotAtAll)
{
    const QVariantMap objectPoint{{QStringLiteral("x"), 0.25}, {QStringLiteral("y"), 0.5}};
    const auto read = HandSkeleton::pointsFromList({QPointF(0.1, 0.2), QPoint(1, 0), objectPoint});
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<Pt>{{0.1, 0.2}, {1, 0}, {0.25, 0.5}}));
    // An empty list gives no points at all, not an empty vector. One unreadable entry, or a map
    // without y, likewise rejects the whole list.
    EXPECT_EQ(HandSkeleton::pointsFromList({}), std::nullopt);
    EXPECT_EQ(HandSkeleton::pointsFromList({QPointF(0.1, 0.2), QStringLiteral("wrist")}), std::nullopt);
    EXPECT_EQ(HandSkeleton::pointsFromList({QVariantMap{{QStringLiteral("x"), 0.1}}}), std::nullopt);
}

TEST(HandSkeleton, BonePairsThatAreNotTwoValidIndicesAreSkipped)
{
    // One index, three indices, a negative one, 21 where the last valid index is 20, and a number
    // too large for 32 bits.
    const HandTables::Bones broken{{0}, {0, 1, 2}, {-1, 3}, {4, 21}, {20, 99999999999}};
    const HandTables::Bones none{};
    // Joints and tips are still drawn, so the comparison is with a hand without bones and not with
    // a blank image.
    EXPECT_EQ(draw(line(21), broken), draw(line(21), none));
}

TEST(HandSkeleton, TheDefaultLookIsPaperBonesAndSignalTips)
{
    const HandSkeleton::Style look = HandSkeleton::defaultStyle();
    EXPECT_EQ(look.bone, colorFromHex(0xF6F5F1, 0.9));
    EXPECT_EQ(look.joint, colorFromHex(0xF6F5F1));
    EXPECT_EQ(look.tip, G::signal());
    EXPECT_EQ(look.width, 3);
    EXPECT_EQ(look.tipRadius, 6);
    EXPECT_EQ(look.jointRadius, 3);
}

} // namespace
