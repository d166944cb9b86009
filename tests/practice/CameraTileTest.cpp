/*
 * Draws the camera tile into images and checks single pixels, pixel counts or whole images against
 * each other. Each look lists, in order, whether the camera runs, the hand's points, the caption
 * and whether a hand is found. The drawing test for hands first installs glyph and bone tables
 * shared by the process and removes them at its end.
 */
#include "design/Colors.h"
#include "design/Components/HandTables.h"
#include "practice/CameraTile.h"
#include "tracking/EngineData.h"

#include "DesignFixtures.h"
#include "PracticeImages.h"

#include <gtest/gtest.h>

using namespace PracticeImages;

namespace {

// Already 4 by 3, so the tile fills the image and pixel positions need no offset.
const QSize size(400, 300);

QImage tile(const CameraTile::Look &look, const QImage &frame = {})
{
    return render(size, [&](QPainter &p) { CameraTile::draw(p, size, look, frame); });
}

// Without red or blue of its own, the frame shows any red in the result as added grey.
QImage greenFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(0, 200, 0));
    return frame;
}

// The tighter side decides: 400 by 600 allows a height of 400 * 3 / 4 = 300, centred at (600 -
// 300) / 2 = 150.
TEST(CameraTile, FitsA4by3TileIntoAnySpace)
{
    EXPECT_EQ(CameraTile::tileRect({400, 300}), QRectF(0, 0, 400, 300));
    EXPECT_EQ(CameraTile::tileRect({400, 600}), QRectF(0, 150, 400, 300));
    EXPECT_EQ(CameraTile::tileRect({800, 300}), QRectF(200, 0, 400, 300));
    EXPECT_TRUE(CameraTile::tileRect({0, 300}).isEmpty());
}

TEST(CameraTile, CameraOffShowsTheDarkPanelWithTheCaptionStrip)
{
    const QImage off = tile({false, std::nullopt, QStringLiteral("No hand"), false});
    EXPECT_EQ(rgb(off, 40, 40), 0x0D0C09u | 0xFF000000u);
    EXPECT_GT(count(off, QRect(150, 100, 100, 80), colorFromHex(0x77736A)), 20) << "symbol and label";
    const double strip = CameraTile::stripHeight();
    EXPECT_EQ(rgb(off, 200, 300 - strip + 1), colorFromHex(0x5F5B4E).rgb()) << "grey bar: not found";
    EXPECT_EQ(rgb(off, 0, 150), G::ink().rgb()) << "border";

    const QImage found = tile({false, std::nullopt, QString(), true});
    EXPECT_EQ(rgb(found, 200, 300 - strip + 1), colorFromHex(0x2F9E5B).rgb()) << "an empty caption keeps its strip";
}

TEST(CameraTile, ShowsThePictureALittleGreyerWhileTheCameraRuns)
{
    const QImage on = tile({true, std::nullopt, QStringLiteral("Tracked"), true}, greenFrame());
    const QColor picture = on.pixelColor(200, 100);
    EXPECT_GT(picture.green(), 150);
    EXPECT_GT(picture.red(), 20) << "saturation 0.75 mixes in some grey";
    EXPECT_EQ(picture.red(), picture.blue());

    const QImage grey = CameraTile::desaturated(greenFrame(), 0);
    EXPECT_EQ(grey.pixelColor(1, 1).red(), grey.pixelColor(1, 1).green());
}

TEST(CameraTile, DrawsTheHandOnlyForExactly21PointsAndTheCaptionUpperCased)
{
    const GlyphTable glyphs;
    const HandTables::Bones bones = EngineData::builtInBones();
    HandTables::useForTesting(&glyphs, &bones);
    const auto withHand = tile({false, DesignFixtures::hand(), QStringLiteral("open"), true});
    const auto noHand = tile({false, std::nullopt, QStringLiteral("open"), true});
    // With 20 points left, the tile must equal the one without a hand, not show a partial one.
    auto cut = DesignFixtures::hand();
    cut.pop_back();
    EXPECT_NE(withHand, noHand);
    EXPECT_EQ(tile({false, cut, QStringLiteral("open"), true}), noHand);
    EXPECT_EQ(tile({false, std::nullopt, QStringLiteral("OPEN"), true}), noHand) << "shown upper-cased";
    // The tables are locals passed by pointer, so they are withdrawn before they go out of scope.
    HandTables::useForTesting(nullptr, nullptr);
}

} // namespace
