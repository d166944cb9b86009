/*
 * Checks the rule objects that turn a step, tab, width or tracker reading into the texts, colours,
 * sizes and visibility to draw. Each test makes its own const rules object, so the tests share no
 * state and may run in any order. Most work through small tables whose boundary rows pin down
 * where a rule changes. Results with several values come back as variant maps or lists, so their
 * keys and row order are checked as well.
 */
#include "design/Colors.h"
#include "practice/CameraCheckRules.h"
#include "practice/CourseDeckRules.h"
#include "practice/SampleDeckRules.h"
#include "practice/SideRailRules.h"
#include "design/Components/GestureList.h"

#include <gtest/gtest.h>

namespace {

// Steps run from 1 to 7. Numbers outside that range, such as 0 and 8 at the end, give an empty
// string.
TEST(CourseDeckRules, EachStepHasItsTitlePictogramAndInk)
{
    const CourseDeckRules rules;
    struct Row
    {
        int n;
        const char *title;
        // Step 3 needs two hand shapes, joined by ">", and its glyph width is 8 instead of 6. Step
        // 7 teaches no gesture and has an empty name.
        const char *glyph;
        bool light;
        double titleSize;
        double glyphWidth;
    };
    const Row table[] = {
        {1, "Next", "point-right", false, 14, 6},   {2, "Laser", "point-up", false, 14, 6},
        {3, "Spotlight", "peace>fist", true, 14, 8}, {4, "Lights out", "fist", false, 14, 6},
        {5, "Back", "point-left", false, 14, 6},     {6, "Off switch", "three", false, 10.5, 6},
        {7, "You're ready", "", true, 14, 6},
    };
    for (const Row &r : table) {
        EXPECT_EQ(rules.title(r.n), QLatin1String(r.title));
        EXPECT_EQ(rules.glyph(r.n), QLatin1String(r.glyph));
        EXPECT_EQ(rules.light(r.n), r.light) << r.n;
        EXPECT_EQ(rules.ink(r.n), r.light ? G::flagWhite() : G::flagInk()) << r.n;
        EXPECT_EQ(rules.titleSize(r.n), r.titleSize) << r.n;
        EXPECT_EQ(rules.glyphWidth(r.n), r.glyphWidth) << r.n;
        // Compared on every row, so a second step that reveals the secret would fail as surely as
        // step 3 not doing so.
        EXPECT_EQ(rules.revealsSecret(r.n), r.n == 3);
    }
    EXPECT_EQ(rules.title(0), QString());
    EXPECT_EQ(rules.glyph(8), QString());
}

TEST(CourseDeckRules, TheDeckScalesItsTextAndHandButNeverBelowTheirFloors)
{
    const CourseDeckRules rules;
    // The argument is a hundredth of the deck's width. The size is 1.75 times that: 8 gives 14,
    // while 6 would give 10.5 and is raised to the floor of 13.
    EXPECT_EQ(rules.hintSize(8), 14);  // an 800-point deck
    EXPECT_EQ(rules.hintSize(6), 13);  // 600 points: 13, not 10.5
    // Unlike hintSize, handStyle takes the full deck width. At 840 the line width is 6; at 200 it
    // stops at its floor of 3.
    const QVariantMap wide = rules.handStyle(1, 840);
    EXPECT_EQ(wide.value(QStringLiteral("width")).toDouble(), 6);
    EXPECT_EQ(wide.value(QStringLiteral("tipRadius")).toDouble(), 7.5);
    // 4.2 has no exact binary form, so this radius is compared with a tolerance.
    EXPECT_NEAR(wide.value(QStringLiteral("jointRadius")).toDouble(), 4.2, 1e-9);
    EXPECT_EQ(rules.handStyle(1, 200).value(QStringLiteral("width")).toDouble(), 3);

    EXPECT_EQ(rules.handStyle(3, 800).value(QStringLiteral("tip")).value<QColor>(), colorFromHex(0xF2B705, 0.85));
    // The bone colour follows the step's ink: step 7 is one of the light-ink steps, step 2 one of
    // the dark-ink ones.
    EXPECT_EQ(rules.handStyle(7, 800).value(QStringLiteral("bone")).value<QColor>(), colorFromHex(0xF6F5F1, 0.32));
    EXPECT_EQ(rules.handStyle(2, 800).value(QStringLiteral("bone")).value<QColor>(), colorFromHex(0x1C1A14, 0.22));
}

TEST(CourseDeckRules, HintsAreLookedUpByStepAndMayBeMissing)
{
    const CourseDeckRules rules;
    // The map is keyed by the step number written as a string. A missing key and an invalid
    // variant both give an empty hint, so callers need not check first.
    const QVariantMap hints{{QStringLiteral("1"), QStringLiteral("Point right")}};
    EXPECT_EQ(rules.hint(hints, 1), QStringLiteral("Point right"));
    EXPECT_EQ(rules.hint(hints, 2), QString());
    EXPECT_EQ(rules.hint(QVariant(), 1), QString());
}

TEST(CourseDeckRules, FlagsAheadAreDimUnlessTheirGestureWasAlreadyMade)
{
    const CourseDeckRules rules;
    const QVariantList none;
    // Entries in the done list count from 0 while steps count from 1, so the 1 here stands for
    // step 2, the laser.
    const QVariantList laserDone{1};
    struct Row
    {
        int n;
        int slide;
        QVariantList done;
        double opacity;
    };
    // A flag is at full opacity when its step is at or before the current slide, or when step
    // minus one is in the done list. With slide 2 and done {1, 2, 3}, step 4 looks up 3 and is
    // bright; with slide 1 and done {1}, step 3 looks up 2 and stays at 0.28.
    const Row table[] = {
        {1, 1, none, 1},   {2, 1, none, 0.28}, {7, 1, none, 0.28},
        {2, 1, laserDone, 1}, // the laser was produced on slide 1
        {3, 1, laserDone, 0.28}, {3, 3, none, 1}, {1, 5, none, 1},
        {4, 2, QVariantList{1, 2, 3}, 1},
    };
    for (const Row &r : table)
        EXPECT_EQ(rules.flagOpacity(r.n, r.slide, r.done), r.opacity) << r.n << " on " << r.slide;
}

TEST(SideRailRules, RowsFollowTheGestureListWithTheCueOfTheStepTeachingThem)
{
    const SideRailRules rules;
    const QVariantList rows = rules.rows();
    // An assertion rather than an expectation, because the loop below indexes six rows.
    ASSERT_EQ(rows.size(), 6);
    struct Row
    {
        const char *glyph;
        const char *detail;
        // The course step that teaches the gesture, which is not the row's position: "point-left"
        // is the second row but belongs to step 5.
        int step;
    };
    const Row expected[] = {
        {"point-right", "point to your right", 1}, {"point-left", "point to your left", 5},
        {"point-up", "index finger up", 2},        {"peace", "peace sign; fist locks", 3},
        {"fist", "fist, 1 second", 4},             {"three", "three fingers up, then down", 6},
    };
    for (int i = 0; i < 6; ++i) {
        const QVariantMap row = rows[i].toMap();
        EXPECT_EQ(row.value(QStringLiteral("glyph")).toString(), QLatin1String(expected[i].glyph));
        EXPECT_EQ(row.value(QStringLiteral("detail")).toString(), QLatin1String(expected[i].detail));
        EXPECT_EQ(row.value(QStringLiteral("step")).toInt(), expected[i].step);
    }
}

TEST(SideRailRules, OnlyTheCourseTabHighlightsRowsAndOffersTheLinkAndFinishButtons)
{
    const SideRailRules rules;
    const QString course = QStringLiteral("course");
    const QString sandbox = QStringLiteral("sandbox");
    const QString check = QStringLiteral("check");
    EXPECT_TRUE(rules.highlighted(course, 2, 2));
    EXPECT_TRUE(rules.highlighted(course, 5, 5));
    // Step 7 is the finish and has no gesture row, so equal numbers are not enough there.
    EXPECT_FALSE(rules.highlighted(course, 7, 7));
    EXPECT_FALSE(rules.highlighted(course, 2, 3));
    EXPECT_FALSE(rules.highlighted(sandbox, 2, 2));
    EXPECT_FALSE(rules.highlighted(check, 2, 2));

    EXPECT_TRUE(rules.showsLink(course));
    EXPECT_FALSE(rules.showsLink(sandbox));
    // The flag says whether the course is finished.
    EXPECT_EQ(rules.linkLabel(false), QStringLiteral("Skip"));
    EXPECT_EQ(rules.linkLabel(true), QStringLiteral("Restart"));
    EXPECT_TRUE(rules.showsFinishButtons(course, true));
    EXPECT_FALSE(rules.showsFinishButtons(course, false));
    EXPECT_FALSE(rules.showsFinishButtons(sandbox, true));
    EXPECT_FALSE(rules.showsFinishButtons(check, true));

    EXPECT_EQ(rules.subtitle(course), QStringLiteral("Seven signals · about two minutes"));
    EXPECT_EQ(rules.subtitle(sandbox), QStringLiteral("Free play · nothing leaves this window"));
    EXPECT_EQ(rules.subtitle(check), QStringLiteral("Camera and lighting test"));
    // An unknown tab name falls back to the camera check's text.
    EXPECT_EQ(rules.subtitle(QStringLiteral("later")), QStringLiteral("Camera and lighting test"));

    // Two lines: at the middle dot, else at the space nearest the middle.
    EXPECT_EQ(rules.subtitleLines(course), QStringLiteral("Seven signals\nabout two minutes"));
    EXPECT_EQ(rules.subtitleLines(sandbox), QStringLiteral("Free play\nnothing leaves this window"));
    // With no middle dot, the break is chosen by distance: the text has 24 characters and spaces
    // at indexes 6, 10 and 19, and 10 lies nearest to 12.
    EXPECT_EQ(rules.subtitleLines(check), QStringLiteral("Camera and\nlighting test"));
}

// The rail's small camera gives way to the rows and the way out of the
// course in a short window, and to the camera check's large one.
TEST(SideRailRules, TheSmallCameraTakesWhatRoomIsLeft)
{
    const SideRailRules rules;
    // The picture is 4:3, so 260 wide asks for 195 high. Less room lowers the height down to 96;
    // below that the result is 0, meaning no camera. A width of 100 would give 75, which is under
    // 96, so it is dropped however much room there is.
    const struct
    {
        double room;
        double width;
        double height;
    } cases[] = {{400, 260, 195}, {195, 260, 195}, {150, 260, 150}, {96, 260, 96}, {95, 260, 0}, {-20, 260, 0},
                 {400, 100, 0}, {400, -5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(rules.cameraHeight(c.room, c.width), c.height) << c.room << " " << c.width;
    EXPECT_TRUE(rules.showsCamera(QStringLiteral("course")));
    EXPECT_TRUE(rules.showsCamera(QStringLiteral("sandbox")));
    EXPECT_FALSE(rules.showsCamera(QStringLiteral("check")));
}

TEST(SideRailRules, TheCameraCaptionSaysGesturesOffFirstThenNoHandThenTheShape)
{
    const SideRailRules rules;
    // A hand and a known shape are passed, yet gestures being off wins.
    EXPECT_EQ(rules.caption(false, true, QStringLiteral("open")), QStringLiteral("Gestures off"));
    EXPECT_EQ(rules.caption(false, false, QString()), QStringLiteral("Gestures off"));
    EXPECT_EQ(rules.caption(true, false, QStringLiteral("open")), QStringLiteral("No hand"));
    // The expected text is read from GestureList instead of being copied, so the caption has to
    // agree with that table.
    EXPECT_EQ(rules.caption(true, true, QStringLiteral("open")), *GestureList::shapeLabel(QStringLiteral("open")));
    // A shape the table does not know still means a hand is there, hence the general word.
    EXPECT_EQ(rules.caption(true, true, QStringLiteral("wiggle")), QStringLiteral("Tracked"));
    // The shape table names "none" as out of view, but the tile draws the
    // hand it has.
    EXPECT_EQ(rules.caption(true, true, QStringLiteral("none")), QStringLiteral("Hand in view"));
}

TEST(CameraCheckRules, ReadoutsNameTheirValueAndWhetherItIsGood)
{
    const CameraCheckRules rules;
    struct Light
    {
        const char *light;
        const char *label;
    };
    // The made-up "ultraviolet" shows that an unrecognised light value reads the same as
    // "unknown".
    for (const Light l : {Light{"ok", "Good"}, Light{"dark", "Too dark"}, Light{"bright", "Too bright"},
                          Light{"flat", "Unclear"}, Light{"unknown", "Checking…"}, Light{"ultraviolet", "Checking…"}})
        EXPECT_EQ(rules.lightLabel(QString::fromUtf8(l.light)), QString::fromUtf8(l.label));

    const auto value = [](const QVariantList &rows, int i) { return rows[i].toMap(); };
    // Nothing is found yet: the last row shows a dash although 12 ms is passed in, and none of the
    // four rows counts as good.
    const QVariantList first = rules.readouts(false, QStringLiteral("unknown"), QStringLiteral("–"), 0, 12);
    EXPECT_EQ(value(first, 0).value(QStringLiteral("value")).toString(), QStringLiteral("Not found"));
    EXPECT_EQ(value(first, 3).value(QStringLiteral("value")).toString(), QStringLiteral("–"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(value(first, i).value(QStringLiteral("good")).toBool()) << i;

    const QVariantList live = rules.readouts(true, QStringLiteral("ok"), QStringLiteral("Good"), 15, 9);
    EXPECT_EQ(value(live, 3).value(QStringLiteral("value")).toString(), QStringLiteral("15 fps · 9 ms"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(value(live, i).value(QStringLiteral("good")).toBool()) << i;
    // 14 frames a second fails where 15 passed with the same 9 ms, so 15 is the lowest good rate.
    EXPECT_FALSE(value(rules.readouts(true, QStringLiteral("ok"), QStringLiteral("Too far"), 14, 9), 3)
                     .value(QStringLiteral("good"))
                     .toBool());
}

TEST(CameraCheckRules, TheLightNoticeShowsTheEngineAdviceUnlessTheLightIsGood)
{
    const CameraCheckRules rules;
    // "ok" has advice on purpose: its empty notice below then comes from the light being good, not
    // from a missing entry.
    const QVariantMap advice{{QStringLiteral("dark"), QStringLiteral("Turn on a lamp.")},
                             {QStringLiteral("ok"), QStringLiteral("Fine.")}};
    EXPECT_EQ(rules.lightNotice(QStringLiteral("dark"), advice), QStringLiteral("Turn on a lamp."));
    EXPECT_EQ(rules.lightNotice(QStringLiteral("ok"), advice), QString());
    EXPECT_EQ(rules.lightNotice(QStringLiteral("unknown"), advice), QString());
    EXPECT_EQ(rules.lightNotice(QStringLiteral("dark"), QVariant()), QString());
}

TEST(CameraCheckRules, TheCameraStandsBesideTheReadoutsWhileItKeepsAUsableWidth)
{
    const CameraCheckRules rules;
    // Side by side, the total is the camera, a gap of 28 and 300 for the readouts: 250 + 28 + 300
    // = 578. The camera grows to 640 at most, and 240 is the least it may have beside them.
    // Stacked, both take the width less 8, as in 567 - 8 = 559, and a negative width gives 0.
    const struct
    {
        double width;
        bool stacked;
        double tile;
        double together;
    } cases[] = {
        {1400, false, 640, 968}, // a wide stage: the columns stay 28 apart
        {578, false, 250, 578},  // the default window
        {568, false, 240, 568},  // the smallest camera beside the readouts
        {567, true, 559, 559},   // one point less: the camera goes on top
        {338, true, 330, 330},   // the smallest window, room for the shadow
        {-5, true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const QVariantMap columns = rules.columns(c.width);
        EXPECT_EQ(columns.value(QStringLiteral("stacked")).toBool(), c.stacked);
        EXPECT_DOUBLE_EQ(columns.value(QStringLiteral("tileWidth")).toDouble(), c.tile);
        EXPECT_DOUBLE_EQ(columns.value(QStringLiteral("width")).toDouble(), c.together);
    }
}

TEST(SampleDeckRules, AsksAreNumberedWithALeadingZeroDigit)
{
    const SampleDeckRules rules;
    EXPECT_EQ(rules.askNumber(0), QStringLiteral("01"));
    EXPECT_EQ(rules.askNumber(3), QStringLiteral("04"));
    // The zero is a fixed prefix, not padding to two digits, so index 9 becomes "010".
    EXPECT_EQ(rules.askNumber(9), QStringLiteral("010"));
    EXPECT_EQ(rules.position(0, 4), QStringLiteral("Slide 1 / 4"));
    EXPECT_EQ(rules.revenue().size(), 4);
    EXPECT_EQ(rules.revenue()[3].toMap().value(QStringLiteral("value")).toString(), QStringLiteral("$4.2M"));
}

} // namespace
