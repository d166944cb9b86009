/*
 * Pins the table of gestures and the two label lookups, first in C++ and then through the object
 * that serves QML. The lookups take a shape or event name and return its label, or nothing when
 * the name is unknown.
 */
#include "design/Components/GestureList.h"
#include "design/Components/GestureListQml.h"

#include <gtest/gtest.h>

namespace {

TEST(GestureList, HoldsTheSixGesturesInOrder)
{
    const auto &all = GestureList::all();
    // Must stop the test on failure, because the loop below uses the same index for the array of
    // six glyphs.
    ASSERT_EQ(all.size(), 6u);
    const char *glyphs[] = {"point-right", "point-left", "point-up", "peace", "fist", "three"};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].glyph, QLatin1String(glyphs[i]));
    EXPECT_EQ(all[3].title, QStringLiteral("Spotlight"));
    EXPECT_EQ(all[4].detail, QStringLiteral("Fist, hold 1 second. Again to bring the slide back."));
}

TEST(GestureList, LabelsAreLookupsWithoutFallback)
{
    EXPECT_EQ(GestureList::shapeLabel(QStringLiteral("peace")), QStringLiteral("Spotlight"));
    EXPECT_EQ(GestureList::shapeLabel(QStringLiteral("none")), QStringLiteral("Not in view"));
    EXPECT_EQ(GestureList::shapeLabel(QStringLiteral("wave")), std::nullopt);
    // Names are matched with their case.
    EXPECT_EQ(GestureList::shapeLabel(QStringLiteral("Peace")), std::nullopt);
    EXPECT_EQ(GestureList::eventLabel(QStringLiteral("SPOT_UNLOCK")), QStringLiteral("Spotlight removed"));
    EXPECT_EQ(GestureList::eventLabel(QStringLiteral("swipe_right")), std::nullopt);

    GestureListQml qml;
    EXPECT_EQ(qml.shapeLabel(QStringLiteral("other")).toString(), QStringLiteral("Relaxed"));
    // Where C++ gets nullopt, QML gets an invalid QVariant, which it sees as undefined.
    EXPECT_FALSE(qml.eventLabel(QStringLiteral("NOPE")).isValid());
    EXPECT_EQ(qml.all().size(), 6);
}

} // namespace
