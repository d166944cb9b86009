/*
 * Loads the practice page in a scene of its own, on plain QML objects in place of the models, and
 * checks its behaviour, layout and legibility. A test sets properties on those objects, grabs the
 * scene so that the layout settles, and then reads item properties, scene rectangles or pixels.
 * The pixel tests mostly grab twice, with some items faded out in between, so that the difference
 * shows what those items draw. Many tests repeat at the default and the smallest page size, where
 * the layout is tightest. Items are found by object name, so the names in the QML and here must
 * agree.
 */
#include "design/Colors.h"
#include "design/Fonts.h"
#include "practice/CameraTile.h"
#include "practice/PointerLayer.h"
#include "practice/TickingItem.h"

#include "DesignFixtures.h"
#include "QuickItems.h"
#include "QuickScene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQmlProperty>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

// A statically linked QML plugin is registered only when it is imported by name; without this the
// page's import could not be resolved.
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

// The page on stand-in models whose fields the tests set.
const QByteArray page = R"(
import Korvani.Practice
PracticePage {
    width: 927; height: 780
    reduceMotion: true
    app: QtObject {
        objectName: "app"
        property string practiceTab: "course"
        property string message: ""
        property bool cameraOn: false
        property var settings: ({ laserColor: "#2fbf5b" })
        property var live: ({ fps: 0, detectMs: 0, light: "unknown" })
    }
    pm: QtObject {
        objectName: "pm"
        property var tut: ({ slide: 1, blank: false })
        property bool greeted: true
        property int stageStep: greeted ? tut.slide : 0
        property bool helloFound: false
        property string helloSub: ""
        // The engine's own hints.
        property var hints: ({
            "1": "Point your index finger to your right (fist, finger out) and hold it a moment.",
            "2": "Index finger up: the dot sits on your fingertip. Touch all three targets.",
            "3": "Make a peace sign: the spotlight follows your fingers. Find the hidden message.",
            "4": "Make a fist and hold it for 1 second to black out the screen.",
            "5": "Point to your left to go back a slide.",
            "6": "Three fingers up (index, middle, ring) for a moment, then down: gestures off.",
            "7": "You know all seven signals. Start on your own slides whenever you are ready."
        })
        property var targets: [Qt.point(0.8, 0.3), Qt.point(0.66, 0.58), Qt.point(0.86, 0.78)]
        property var targetsHit: [false, false, false]
        property var targetsWarm: [false, false, false]
        property var doneFlags: []
        property string coach: ""
        property int confetti: 0
        property bool finished: false
        property var courseTime: undefined
        property int sandboxSlide: 0
        property int sandboxCount: 4
        property bool blank: false
        property bool hasNav: false
        property int navId: 0
        property bool navPrevious: false
        property string distance: "–"
        property int restarts: 0
        property int skips: 0
        function restartCourse() { restarts++; finished = false }
        function skip() { skips++; finished = true }
    }
    live: QtObject {
        objectName: "live"
        property var points: []
        property string shape: "none"
        property bool enabled: true
        property real hold: 0
        property var laser: null
        property var spot: null
        property var locked: null
        property var aim: null
    }
}
)";

// The page areas beside the sidebar of the default window (1180 × 780), of
// the smallest one (940 × 640) and of a full-HD screen.
const QSize defaultArea{927, 780};
// The sidebar takes 253 of the window's width: 1180 − 253 = 927, 940 − 253 = 687 and 1920 − 253 =
// 1667.
const QSize smallestArea{687, 640};
const QSize wideArea{1667, 1080};

// The page in its scene, with shortcuts to the three model objects. The scene owns the page, so
// the raw pointers hold only as long as the scene does.
struct Page
{
    std::unique_ptr<QuickScene> scene;
    QObject *app = nullptr;
    QObject *pm = nullptr;
    QObject *live = nullptr;

    // The page area of the default window, or of another window.
    explicit Page(QSize size = defaultArea)
    {
        // The design's own faces, so that texts take the room they take in
        // the application.
        static const bool fonts = (Fonts::registerAll(), true);
        (void)fonts;
        QString error;
        scene = QuickScene::load(page, size, &error);
        // A constructor cannot use the fatal ASSERT macros, so a failed load is recorded here and
        // the object pointers stay null. That is why the tests assert the scene before they use
        // anything else.
        EXPECT_TRUE(scene) << error.toStdString();
        if (!scene)
            return;
        // The QML text fixes the page at 927 × 780; the other areas take effect only through this
        // call.
        scene->root()->setSize(size);
        app = qvariant_cast<QObject *>(scene->root()->property("app"));
        pm = qvariant_cast<QObject *>(scene->root()->property("pm"));
        live = qvariant_cast<QObject *>(scene->root()->property("live"));
        // Renders one frame, so that positions and sizes are laid out before a test reads them.
        scene->grab();
    }

    QQuickItem *item(const char *name) const { return QuickItems::find(scene->root(), QString::fromLatin1(name)); }
    // The item's box in scene coordinates, so that boxes of items with different parents can be
    // compared. An item that is not found fails the test and gives an empty rectangle, and the
    // test goes on.
    QRectF rect(const char *name) const
    {
        QQuickItem *found = item(name);
        EXPECT_TRUE(found) << name;
        return found ? found->mapRectToScene(found->boundingRect()) : QRectF();
    }
    QVariant read(const char *name, const char *property) const
    {
        QQuickItem *found = item(name);
        EXPECT_TRUE(found) << name;
        return found ? found->property(property) : QVariant();
    }
    bool shown(const char *name) const { return read(name, "visible").toBool(); }
    // Invokes the button's signal by name instead of sending a mouse event, so it works wherever
    // the button lies and says nothing about whether a mouse could reach it.
    void click(const char *name) const { QMetaObject::invokeMethod(item(name), "clicked"); }
    // Replaces the whole map, because a QML var property notifies its bindings when it is assigned
    // and not when a field inside it changes.
    void setTut(int slide, bool blank = false) const
    {
        pm->setProperty("tut", QVariantMap{{QStringLiteral("slide"), slide}, {QStringLiteral("blank"), blank}});
    }
};

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb rgb)
{
    // Undoes the sRGB curve for one channel: values up to 0.03928 are on its straight part, the
    // rest on the power part. 0 stays 0 and 255 becomes 1, so black has luminance 0 and white 1.
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The order of the colours does not matter. Equal colours give 1, and black on white gives 1.05 /
// 0.05 = 21, the largest value.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PracticePage, TabButtonsWriteTheTabAndTheStageAndSubtitleFollowIt)
{
    Page p;
    ASSERT_TRUE(p.scene);
    EXPECT_EQ(p.read("subtitle", "text").toString(), QStringLiteral("Seven signals · about two minutes"));
    EXPECT_TRUE(p.read("tab_course", "selected").toBool());
    EXPECT_TRUE(p.item("courseDeck")->isVisible());

    // The click is checked from both ends: the tab lands in the app object, and the buttons, stage
    // and position text follow from there. The later change made directly on the app object must
    // have the same effect.
    p.click("tab_sandbox");
    EXPECT_EQ(p.app->property("practiceTab").toString(), QStringLiteral("sandbox"));
    EXPECT_TRUE(p.read("tab_sandbox", "selected").toBool());
    EXPECT_FALSE(p.read("tab_course", "selected").toBool());
    // The model counts slides from 0 and the text from 1.
    EXPECT_EQ(p.read("sandboxPosition", "text").toString(), QStringLiteral("Slide 1 / 4"));
    EXPECT_TRUE(p.item("sandboxDeck")->isVisible());
    EXPECT_FALSE(p.item("courseDeck")->isVisible());

    p.app->setProperty("practiceTab", QStringLiteral("check")); // from outside the page
    EXPECT_EQ(p.read("subtitle", "text").toString(), QStringLiteral("Camera and lighting test"));
    EXPECT_EQ(p.read("checkTile", "caption").toString(), QStringLiteral("Looking for your hand…"));
}

TEST(PracticePage, TheCourseDeckShowsTheEnginesSlide)
{
    Page p;
    ASSERT_TRUE(p.scene);
    QQuickItem *deck = p.item("courseDeck");
    QQuickItem *slides = p.item("slides");
    EXPECT_EQ(slides->x(), 0);
    p.setTut(4);
    p.scene->grab();
    // The slides stand side by side, each as wide as the deck, so slide 4 shows when the row has
    // moved three widths to the left. With reduced motion it is there at once.
    EXPECT_DOUBLE_EQ(slides->x(), -3 * deck->width()) << "reduce motion: no spring";

    EXPECT_EQ(p.read("blackout", "shownOpacity").toDouble(), 0);
    p.setTut(4, true);
    EXPECT_EQ(p.read("blackout", "shownOpacity").toDouble(), 1);
    EXPECT_EQ(p.read("helloGate", "shownOpacity").toDouble(), 0);
    // The gate follows the greeting alone: it comes back although the course stands on slide 4.
    p.pm->setProperty("greeted", false);
    EXPECT_EQ(p.read("helloGate", "shownOpacity").toDouble(), 1);
    EXPECT_EQ(p.read("helloTitle", "color").value<QColor>(), G::flagWhite());
    p.pm->setProperty("helloFound", true);
    EXPECT_EQ(p.read("helloTitle", "color").value<QColor>(), G::flagYellow()) << "a hand is seen";
}

TEST(PracticePage, TheRailFollowsTheCourseOnlyOnTheCourseTab)
{
    Page p;
    ASSERT_TRUE(p.scene);
    p.setTut(2);
    EXPECT_TRUE(p.read("row2", "highlighted").toBool()) << "Laser pointer";
    EXPECT_FALSE(p.read("row1", "highlighted").toBool());
    p.setTut(5);
    EXPECT_TRUE(p.read("row5", "highlighted").toBool()) << "Previous slide";
    // Slide 7 is the finish and has no row of its own, so none of the six may stay lit.
    p.setTut(7);
    for (const char *row : {"row1", "row2", "row3", "row4", "row5", "row6"})
        EXPECT_FALSE(p.read(row, "highlighted").toBool()) << row;

    EXPECT_EQ(p.read("restartOrSkip", "text").toString(), QStringLiteral("Skip"));
    EXPECT_FALSE(p.shown("finishButtons"));
    // The page's link calls skip, which sets finished, and that turns the same link into Restart.
    // The second click therefore takes the other path and clears finished again.
    p.click("restartOrSkip");
    EXPECT_EQ(p.pm->property("skips").toInt(), 1);
    EXPECT_EQ(p.read("restartOrSkip", "text").toString(), QStringLiteral("Restart"));
    EXPECT_TRUE(p.shown("finishButtons"));
    p.click("restartOrSkip");
    EXPECT_EQ(p.pm->property("restarts").toInt(), 1);
    EXPECT_FALSE(p.shown("finishButtons"));

    // On the course tab this state would show the link and the finish buttons and light row 3, so
    // their absence below is due to the tab.
    p.pm->setProperty("finished", true);
    p.setTut(3);
    p.app->setProperty("practiceTab", QStringLiteral("sandbox"));
    EXPECT_FALSE(p.shown("restartOrSkip"));
    EXPECT_FALSE(p.shown("finishButtons"));
    EXPECT_FALSE(p.read("row3", "highlighted").toBool());

    p.app->setProperty("practiceTab", QStringLiteral("course"));
    p.click("trySampleDeck");
    EXPECT_EQ(p.app->property("practiceTab").toString(), QStringLiteral("sandbox"));
}

TEST(PracticePage, TheSmallCameraNamesWhatItSees)
{
    Page p;
    ASSERT_TRUE(p.scene);
    EXPECT_EQ(p.read("miniCamera", "caption").toString(), QStringLiteral("No hand"));
    QVariantList hand;
    for (int i = 0; i < 21; ++i)
        hand.append(QPointF(0.5, 0.5));
    p.live->setProperty("points", hand);
    p.live->setProperty("shape", QStringLiteral("none"));
    EXPECT_EQ(p.read("miniCamera", "caption").toString(), QStringLiteral("Hand in view"))
        << "a hand is drawn, so it is not \"not in view\"";
    // A shape the page has no words for falls back to the general caption.
    p.live->setProperty("shape", QStringLiteral("wiggle"));
    EXPECT_EQ(p.read("miniCamera", "caption").toString(), QStringLiteral("Tracked"));
    EXPECT_TRUE(p.read("miniCamera", "found").toBool());
    // Gestures being off outranks the hand that is still in view.
    p.live->setProperty("enabled", false);
    EXPECT_EQ(p.read("miniCamera", "caption").toString(), QStringLiteral("Gestures off"));

    EXPECT_FALSE(p.read("miniCamera", "cameraOn").toBool());
    p.app->setProperty("cameraOn", true);
    EXPECT_TRUE(p.read("miniCamera", "cameraOn").toBool()) << "the tile follows the camera by itself";
}

TEST(PracticePage, ABlockingMessageShowsInRedOnEveryTab)
{
    Page p;
    ASSERT_TRUE(p.scene);
    EXPECT_FALSE(p.shown("railMessage"));
    p.app->setProperty("message", QStringLiteral("The camera was disconnected."));
    // The message is set once and only the tab changes, so the rail must keep it through the
    // switches.
    for (const char *tab : {"course", "sandbox", "check"}) {
        p.app->setProperty("practiceTab", QString::fromLatin1(tab));
        EXPECT_TRUE(p.shown("railMessage")) << tab;
        EXPECT_EQ(p.read("railMessage", "tone").value<QColor>(), colorFromHex(0xE5322D));
    }
    EXPECT_TRUE(p.shown("errorNotice"));
    p.app->setProperty("message", QString());
    EXPECT_FALSE(p.shown("railMessage"));
}

// The deck keeps its place while the coach's line comes, grows and goes:
// the strip under it is never lower than 46 and grows only downwards.
TEST(PracticePage, TheCourseDeckStandsStillWhileTheCoachSpeaks)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        p.setTut(2);
        // Settles the layout for this step, so that the deck position taken next is a true
        // reference for the coach lines that follow.
        p.scene->grab();
        const QRectF deck = p.rect("courseDeck");
        const QRectF stage = p.rect("stage");
        // The coach's shortest and longest lines.
        for (const char *coach : {"Faster: one quick, confident sweep.",
                                  "The camera is running at 9 frames per second, which makes tracking jumpy. Close "
                                  "other apps using the camera.",
                                  ""}) {
            // The empty line comes last, so the deck must also stand still when the longest line
            // goes away, not only when text arrives.
            SCOPED_TRACE(coach);
            p.pm->setProperty("coach", QString::fromUtf8(coach));
            p.scene->grab();
            EXPECT_EQ(p.rect("courseDeck"), deck);
            const QRectF strip = p.rect("courseStrip");
            // Together these bounds fix the strip between the deck's bottom edge and the stage's:
            // it may take more room below but cannot push up into the deck or run off the stage.
            EXPECT_GE(strip.height(), 46);
            EXPECT_LE(strip.bottom(), stage.bottom());
            EXPECT_GE(strip.top(), deck.bottom());
        }
    }
}

// The camera keeps a usable size beside or above the readouts, and wide
// windows keep the two columns together.
TEST(PracticePage, TheCameraCheckKeepsAUsableCameraAtEveryWidth)
{
    // Only the smallest area is too narrow for two columns; there the readouts go under the
    // camera.
    const struct
    {
        QSize area;
        bool sideBySide;
    } cases[] = {{smallestArea, false}, {defaultArea, true}, {wideArea, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area.width());
        Page p(c.area);
        ASSERT_TRUE(p.scene);
        p.app->setProperty("practiceTab", QStringLiteral("check"));
        p.scene->grab();
        const QRectF stage = p.rect("stage");
        const QRectF tile = p.rect("checkTile");
        const QRectF readouts = p.rect("checkReadouts");
        EXPECT_GE(tile.width(), 240);
        EXPECT_LE(tile.width(), 640);
        // The camera keeps a 4:3 shape, so the narrowest allowed tile, 240 wide, is 180 high. One
        // pixel is left for rounding.
        EXPECT_NEAR(tile.height(), tile.width() * 3 / 4, 1);
        EXPECT_GE(tile.left(), stage.left());
        EXPECT_LE(tile.right(), stage.right());
        EXPECT_LE(readouts.right(), stage.right());
        EXPECT_FALSE(tile.intersects(readouts));
        // Side by side, the columns share a top edge and keep a fixed gap of 28. A wide window may
        // thus not pull them apart to fill the stage.
        if (c.sideBySide) {
            EXPECT_DOUBLE_EQ(readouts.left() - tile.right(), 28);
            EXPECT_DOUBLE_EQ(readouts.top(), tile.top());
        } else {
            EXPECT_GE(readouts.top(), tile.bottom());
        }
        // The stage scrolls only where the readouts go below it, and the
        // scroll bar leaves with the tab.
        const bool scrolls = readouts.bottom() > stage.bottom();
        // The expected state is worked out from the measured boxes, so the scroll bar must match
        // the actual overflow and not a given window size.
        EXPECT_EQ(p.item("checkScrollBar")->isVisible(), scrolls);
        p.app->setProperty("practiceTab", QStringLiteral("course"));
        EXPECT_FALSE(p.item("checkScrollBar")->isVisible());
    }
}

// "YOU'RE READY" stands over the white band of the finish flag as well as
// the red one: wherever it crosses a white band it needs dark ink.
TEST(PracticePage, TheFinishTitleReadsOverEveryBand)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        p.setTut(7);
        // The finish slide needs a course time to stand as it does after a full run.
        p.pm->setProperty("courseTime", QStringLiteral("All seven signals in 1:52"));
        const QImage image = p.scene->grab();
        const QRectF deck = p.rect("courseDeck");
        QQuickItem *titleItem = QuickItems::find(p.item("flagWords7"), QStringLiteral("finishTitle"));
        ASSERT_TRUE(titleItem);
        const QRectF title = titleItem->mapRectToScene(titleItem->boundingRect());
        int checkedBands = 0;
        // The flag has five bands of equal height, counted from 0 at the top; 1 and 3 are the
        // white ones.
        for (const int band : {1, 3}) {
            const QRectF white(deck.left(), deck.top() + band * deck.height() / 5, deck.width(), deck.height() / 5);
            // Rounding to whole pixels may take in a row of the neighbouring band, so one row is
            // cut at the top and bottom. An overlap of fewer than 3 rows after that is too thin to
            // judge and is skipped.
            const QRect part = white.intersected(title).toAlignedRect().adjusted(0, 1, 0, -1);
            if (part.height() < 3)
                continue;
            ++checkedBands;
            int ink = 0;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x)
                    ink += contrast(image.pixel(x, y), G::flagWhite().rgb()) >= 4.5 ? 1 : 0;
            }
            // Letters fill only part of their box, so more than a twelfth of its pixels must be
            // dark enough. In a part of 240 × 12, or 2880 pixels, that means more than 240 with a
            // contrast of at least 4.5 against the flag's white.
            EXPECT_GT(ink, part.width() * part.height() / 12) << "band " << band;
        }
        // Without this the test would pass without looking at a pixel if the title moved off the
        // white bands.
        EXPECT_GE(checkedBands, 1) << "the title crosses a white band";
    }
}

// While the hand points left, the arrow and its bar stay off the step's
// title, pictogram and hint at the slide's leading edge. In the smallest
// window the hints wrap down to the bottom of the slide, so there it is
// the step that teaches pointing left.
TEST(PracticePage, TheLeftAimArrowLeavesTheSlideTextClear)
{
    const struct
    {
        QSize area;
        std::vector<int> steps;
    } cases[] = {{defaultArea, {1, 2, 3, 4, 5, 6}}, {smallestArea, {5}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area.width());
        Page p(c.area);
        ASSERT_TRUE(p.scene);
        for (const int step : c.steps) {
            SCOPED_TRACE(step);
            p.setTut(step);
            // Direction −1 is left. Half progress without firing keeps the arrow and its partly
            // filled bar on the slide while they are measured.
            p.live->setProperty("aim", QVariantMap{{QStringLiteral("dir"), -1},
                                                   {QStringLiteral("progress"), 0.5},
                                                   {QStringLiteral("fired"), false}});
            p.scene->grab();
            QQuickItem *aim = QuickItems::find(p.item("courseDeck"), QStringLiteral("aim"));
            ASSERT_TRUE(aim);
            QRectF arrow;
            // The aim item may be larger than what it draws, so its own bounds function gives the
            // box of the arrow. That box is in the item's coordinates and has to be mapped before
            // it is compared with the texts.
            QMetaObject::invokeMethod(aim, "bounds", Q_RETURN_ARG(QRectF, arrow));
            ASSERT_FALSE(arrow.isEmpty());
            arrow = aim->mapRectToScene(arrow);
            QQuickItem *slide = p.item(qPrintable(QStringLiteral("flagWords%1").arg(step)));
            ASSERT_TRUE(slide);
            for (const char *part : {"title", "pictogram", "hint"}) {
                // The lookup starts at this step's slide, because the other slides have parts with
                // the same names.
                QQuickItem *item = QuickItems::find(slide, QString::fromLatin1(part));
                ASSERT_TRUE(item) << part;
                EXPECT_FALSE(arrow.intersects(item->mapRectToScene(item->boundingRect()))) << part;
            }
        }
    }
}

// The sample deck's small print scales with the deck but stays legible in
// the smallest window.
TEST(PracticePage, TheSampleDecksSmallPrintStaysLegible)
{
    Page p(smallestArea);
    ASSERT_TRUE(p.scene);
    p.app->setProperty("practiceTab", QStringLiteral("sandbox"));
    p.scene->grab();
    QQuickItem *deck = p.item("sandboxDeck");
    ASSERT_TRUE(deck);
    // The print shrinks with the deck, so the limit below means something only while the deck is
    // really this small.
    ASSERT_LT(deck->width(), 400) << "the fixture is the smallest deck";
    int texts = 0;
    // A lambda cannot call itself by name, so it is held in a std::function that it captures by
    // reference.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // The C++ class behind QML's Text is private to Qt Quick, so it is recognised by its class
        // name.
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
            ++texts;
            EXPECT_GE(item->property("font").value<QFont>().pixelSize(), 9)
                << item->property("text").toString().toStdString();
        }
        // Hidden items are walked too, so the slides that are not showing are held to the same
        // size.
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    for (QQuickItem *child : deck->childItems())
        walk(child);
    // Guards against a walk that finds nothing, which would pass without a single check.
    EXPECT_GT(texts, 10) << "all four slides are walked";
}

// The header keeps one height whatever the tab: its subtitle stands on one
// line, or two broken where they read, beside the tabs, or not at all where
// the tabs leave it no room.
TEST(PracticePage, TheHeaderKeepsOneHeightOnEveryTab)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        // Measured on the course tab, where the page starts; the other tabs are held to this
        // position.
        const double divider = p.rect("headerRule").top();
        for (const char *tab : {"course", "sandbox", "check"}) {
            SCOPED_TRACE(tab);
            p.app->setProperty("practiceTab", QString::fromLatin1(tab));
            p.scene->grab();
            EXPECT_EQ(p.rect("headerRule").top(), divider);
            QQuickItem *subtitle = p.item("subtitle");
            // A hidden subtitle is allowed where the tabs leave no room, so the text checks apply
            // only when it shows.
            if (!subtitle->isVisible())
                continue;
            EXPECT_LE(subtitle->property("lineCount").toInt(), 2);
            const QString text = subtitle->property("text").toString();
            EXPECT_FALSE(text.contains(QStringLiteral("\n·")) || text.contains(QStringLiteral("·\n")))
                << "a line never starts or ends on the dot";
            const double textWidth = subtitle->property("contentWidth").toDouble();
            // The subtitle is aligned to the right, so its letters start at its width less the
            // width of its content: with an item 200 wide and text 150 wide, at 50. That point,
            // not the item's left edge, must clear the last tab.
            EXPECT_GE(subtitle->mapToScene(QPointF(subtitle->width() - textWidth, 0)).x(), p.rect("tab_check").right());
            EXPECT_LE(p.rect("subtitle").bottom(), divider);
        }
    }
}

// The rail keeps the current step's row, the Restart / Skip link, a message
// and, once the course is over, its two ways out in view without scrolling,
// even in the smallest window; the small camera gives way.
TEST(PracticePage, TheRailShowsTheCurrentStepAndTheWayOutWithoutScrolling)
{
    // The first and last steps, a finished course that still shows a step's row, and the finish
    // slide, which has no row.
    const struct
    {
        int slide;
        bool finished;
    } states[] = {{1, false}, {6, false}, {3, true}, {7, true}};
    // The first-run flow shows the page under its own header.
    const QSize setupArea{940, 560};
    for (const QSize area : {defaultArea, smallestArea, setupArea}) {
        Page p(area);
        ASSERT_TRUE(p.scene);
        for (const char *message : {"", "The camera was disconnected."}) {
            for (const auto &s : states) {
                SCOPED_TRACE(testing::Message() << area.width() << " slide " << s.slide << " finished "
                                                << s.finished << " message \"" << message << "\"");
                p.setTut(s.slide);
                p.pm->setProperty("finished", s.finished);
                p.app->setProperty("message", QString::fromUtf8(message));
                p.scene->grab();
                const QRectF rail = p.rect("sideRail");
                // Gathers what must be in view for this state: the link in all states, the rest as
                // the slide, the finish and the message call for it.
                std::vector<const char *> mustShow{"restartOrSkip"};
                // The list keeps only a pointer into this string, so the string has to live as
                // long as the list.
                const std::string row = "row" + std::to_string(s.slide);
                if (s.slide <= 6)
                    mustShow.push_back(row.c_str());
                if (s.finished) {
                    mustShow.push_back("startPresenting");
                    mustShow.push_back("trySampleDeck");
                }
                // Tests the first character, so the empty message adds nothing.
                if (*message)
                    mustShow.push_back("railMessage");
                for (const char *name : mustShow) {
                    // Fatal, since the box of an item that is not shown says nothing about its
                    // place.
                    ASSERT_TRUE(p.shown(name)) << name;
                    const QRectF r = p.rect(name);
                    EXPECT_GE(r.top(), rail.top()) << name;
                    EXPECT_LE(r.bottom(), rail.bottom()) << name;
                }
                QQuickItem *camera = p.item("miniCamera");
                // The camera may disappear when the rail is short. If it stays, it must keep its
                // 4:3 shape and fit, rather than be squashed or cut off.
                if (camera->isVisible()) {
                    EXPECT_NEAR(camera->height(), camera->width() * 3 / 4, 1);
                    EXPECT_LE(p.rect("miniCamera").bottom(), rail.bottom());
                }
                // The default height has room for it, so with neither a message nor the finish
                // buttons in the rail the camera may not shrink below 190.
                if (area == defaultArea && !s.finished && !*message)
                    EXPECT_GE(camera->height(), 190) << "a tall window keeps the camera whole";
            }
        }
    }
}

// The camera check's large camera is the only one on its tab, and only the
// stage, whose readouts go below it, has a scroll bar.
TEST(PracticePage, TheCameraCheckShowsOneCamera)
{
    // The smallest area is the one where the readouts go below the camera, so the stage really
    // needs its scroll bar.
    Page p(smallestArea);
    ASSERT_TRUE(p.scene);
    EXPECT_TRUE(p.shown("miniCamera"));
    p.app->setProperty("practiceTab", QStringLiteral("check"));
    p.scene->grab();
    EXPECT_TRUE(p.shown("checkTile"));
    EXPECT_FALSE(p.shown("miniCamera"));
    EXPECT_TRUE(p.shown("checkScrollBar"));
    EXPECT_FALSE(p.shown("railScrollBar"));
    // The small camera must come back when the check tab is left, not only go away when it opens.
    p.app->setProperty("practiceTab", QStringLiteral("sandbox"));
    EXPECT_TRUE(p.shown("miniCamera"));
}

// The hello gate covers the slide it stands over: nothing of the slide's
// title or hint shows through around the gate's own lines.
TEST(PracticePage, TheHelloGateCoversTheSlideBeneath)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        p.pm->setProperty("greeted", false);
        p.pm->setProperty("helloSub", QStringLiteral("Hold up an open hand, about an arm's length from the camera."));
        // Stops the items that animate and sets them to one fixed moment. Otherwise the two grabs
        // below would differ by the animation as well as by the slide's text.
        for (TickingItem *waving : p.scene->root()->findChildren<TickingItem *>()) {
            waving->setRunning(false);
            waving->setNow(0.6);
        }
        // The first grab has the slide's parts beneath the gate and the second has them faded out.
        // Where the gate covers them fully, the two are the same.
        const QImage covered = p.scene->grab();
        QQuickItem *slide = p.item("flagWords1");
        // Opacity instead of visibility, because hiding an item could move its neighbours, and the
        // grabs would then differ by the layout.
        for (const char *part : {"title", "hint", "pictogram"})
            QuickItems::find(slide, QString::fromLatin1(part))->setOpacity(0);
        const QImage bare = p.scene->grab();
        // Rounding outwards can take in pixels beyond the deck, so one is cut on each side.
        const QRect deck = p.rect("courseDeck").toAlignedRect().adjusted(1, 1, -1, -1);
        int seen = 0;
        for (int y = deck.top(); y <= deck.bottom(); ++y) {
            for (int x = deck.left(); x <= deck.right(); ++x) {
                const QRgb a = covered.pixel(x, y), b = bare.pixel(x, y);
                // A pixel counts when its largest channel difference is over 6, which leaves room
                // for rounding in the blending. The comparison adds 0 or 1.
                seen += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))}) > 6;
            }
        }
        EXPECT_EQ(seen, 0) << "pixels of the slide's text show through the gate";
    }
}

// Where the letters of a text item are, in the scene. A text fitted to its
// width may report that width as its content's.
QRectF lettersOf(const QQuickItem *text)
{
    // Takes the smaller of the reported width and the width of the text on a single line. A short
    // text that reports 300 but measures 220 gives 220; a wrapped text measures longer than its
    // lines, so the reported width holds.
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const double w = std::min(text->property("contentWidth").toDouble(),
                              metrics.horizontalAdvance(text->property("text").toString()));
    const double h = text->property("contentHeight").toDouble();
    double x = 0;
    // The effective alignment takes a mirrored layout into account. QML's values match Qt's
    // alignment flags, so they can be tested as bits; with neither bit set the letters start at
    // the left.
    const int alignH = text->property("effectiveHorizontalAlignment").toInt();
    if (alignH & Qt::AlignHCenter)
        x = (text->width() - w) / 2;
    else if (alignH & Qt::AlignRight)
        x = text->width() - w;
    const double y = text->property("verticalAlignment").toInt() & Qt::AlignVCenter ? (text->height() - h) / 2 : 0;
    return text->mapRectToScene(QRectF(x, y, w, h));
}

// Pixels of the area that differ from its most common colour by more than
// the smoothing of an edge.
int offColour(const QImage &image, const QRect &area)
{
    // Counts by exact colour, so a plain background collects under one key while the shades of
    // smoothed edges spread over many.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // The most frequent colour is taken as the background. The area must hold at least one pixel,
    // or there is no largest entry to read; the caller asserts that beforehand.
    const QRgb common =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    int off = 0;
    for (const auto &[rgb, n] : counts) {
        // Compares by the largest channel difference: one of 40 still passes as an edge, one of 41
        // counts with all the pixels of that colour.
        const int d = std::max({std::abs(qRed(rgb) - qRed(common)), std::abs(qGreen(rgb) - qGreen(common)),
                                std::abs(qBlue(rgb) - qBlue(common))});
        off += d > 40 ? n : 0;
    }
    return off;
}

// Every step's words stand on one colour: they never run from one colour
// of the flag onto another or onto a decoration, and the hand passes under
// the hint and the finish, not through them. (The big titles stand over
// the hand, which shows between their letters.)
TEST(PracticePage, TheCourseWordsStandOnOneColour)
{
    // The page expects the points as a list of QPointF, so the fixture's hand is converted once
    // for all rounds.
    QVariantList hand;
    for (const Pt &pt : DesignFixtures::hand())
        hand.append(QPointF(pt.x, pt.y));
    for (const QSize area : {defaultArea, smallestArea}) {
        Page p(area);
        ASSERT_TRUE(p.scene);
        for (int step = 1; step <= 7; ++step) {
            for (const bool withHand : {false, true}) {
                SCOPED_TRACE(testing::Message() << area.width() << " step " << step << (withHand ? " hand" : ""));
                p.setTut(step);
                p.pm->setProperty("courseTime", QStringLiteral("All seven signals in 1:52"));
                p.live->setProperty("points", withHand ? hand : QVariantList());
                p.scene->grab();
                QQuickItem *slide = p.item(qPrintable(QStringLiteral("flagWords%1").arg(step)));
                ASSERT_TRUE(slide);
                std::vector<QQuickItem *> texts;
                std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
                    // Visibility here includes the parents', so texts inside a hidden part are
                    // left out.
                    if (item->inherits("QQuickText") && item->isVisible()
                        && !item->property("text").toString().isEmpty())
                        texts.push_back(item);
                    for (QQuickItem *child : item->childItems())
                        collect(child);
                };
                collect(slide);
                // An empty list would make the loops below pass without checking anything.
                ASSERT_GE(texts.size(), 2u);
                // The words are faded out but keep their place, so the next grab shows exactly
                // what lies beneath them.
                for (QQuickItem *text : texts)
                    text->setOpacity(0);
                const QImage bare = p.scene->grab();
                // The hold ring stays whole, off the hint, on the white field.
                if (step == 4) {
                    // An item that is not found gives an empty box, so a ring that is gone fails
                    // the width check below.
                    const auto inSlide = [slide](const char *name) {
                        QQuickItem *item = QuickItems::find(slide, QString::fromLatin1(name));
                        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
                    };
                    const QRectF ring = inSlide("holdRing");
                    const QRectF deck = p.rect("courseDeck");
                    EXPECT_FALSE(ring.intersects(inSlide("hintPlate")));
                    // The ring scales with the deck: at a deck width of 500 it must be at least 35
                    // across and end no further right than 310.
                    EXPECT_GE(ring.width(), 7 * deck.width() / 100);
                    EXPECT_LE(ring.right(), deck.left() + 0.62 * deck.width());
                    EXPECT_LE(ring.bottom(), deck.bottom());
                }
                for (QQuickItem *text : texts) {
                    // Only titles may stand over the hand; without a hand they are checked like
                    // the other words.
                    if (withHand && text->objectName() == QLatin1String("title"))
                        continue;
                    // Cut to the image, because reading a pixel outside it is invalid. Letters
                    // wholly outside leave an empty box and fail here.
                    const QRect letters = lettersOf(text).toAlignedRect().intersected(bare.rect());
                    ASSERT_FALSE(letters.isEmpty()) << text->objectName().toStdString();
                    EXPECT_EQ(offColour(bare, letters), 0) << text->objectName().toStdString();
                }
                // The same page serves the next round, so the words are put back.
                for (QQuickItem *text : texts)
                    text->setOpacity(1);
            }
        }
    }
}

// The spotlight darkens the slide around it but not the step's words: the
// instruction of the spotlight step keeps its white on navy.
TEST(PracticePage, TheSpotlightLeavesTheStepsWordsReadable)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        p.setTut(3);
        p.live->setProperty("spot", QPointF(0.7, 0.74));
        p.scene->grab();
        // The pointer layers are moved on by hand, to 1.0 and then 16 ms further, so the picture
        // does not depend on how fast real frames come.
        for (PointerLayer *layer : p.scene->root()->findChildren<PointerLayer *>()) {
            layer->advanceTo(1.0);
            layer->advanceTo(1.016);
        }
        const QImage image = p.scene->grab();
        QQuickItem *slide = p.item("flagWords3");
        for (const char *part : {"title", "hint"}) {
            const QRect letters = lettersOf(QuickItems::find(slide, QString::fromLatin1(part))).toAlignedRect();
            // Letter edges blend into the background, so the strongest pixel stands for the ink.
            // If the spotlight's shade lay over the words, even that one would fall short. The
            // search starts at 1, the lowest contrast there is.
            double best = 1;
            for (int y = letters.top(); y <= letters.bottom(); ++y) {
                for (int x = letters.left(); x <= letters.right(); ++x)
                    best = std::max(best, contrast(image.pixel(x, y), G::flagNavy().rgb()));
            }
            EXPECT_GE(best, 10) << part << ": white letters on navy";
        }
    }
}

// The spotlight step's instruction reads at every size and leaves the
// hidden message to find: its plate and words cover no pixel of the message,
// and both poses of its pictogram stand at least 24 high in full ink.
TEST(PracticePage, TheSpotlightInstructionReadsAndLeavesTheHiddenMessageClear)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        SCOPED_TRACE(area.width());
        Page p(area);
        ASSERT_TRUE(p.scene);
        p.setTut(3);
        // Four grabs peel the slide layer by layer: everything, without the pictogram, without any
        // of the instruction, and without the hidden message. Each neighbouring pair differs only
        // by the layer just faded out.
        const QImage shown = p.scene->grab();
        QQuickItem *words = p.item("flagWords3");
        QQuickItem *secret = nullptr;
        // Looks for the message by its class name and starts at the slide itself, while the
        // instruction's words are looked up under an item of their own.
        std::function<void(QQuickItem *)> findSecret = [&](QQuickItem *item) {
            if (item->inherits("SecretText"))
                secret = item;
            for (QQuickItem *child : item->childItems())
                findSecret(child);
        };
        findSecret(p.item("flagSlide3"));
        ASSERT_TRUE(words && secret);
        QQuickItem *pictogram = QuickItems::find(words, QStringLiteral("pictogram"));
        ASSERT_TRUE(pictogram && pictogram->isVisible());

        pictogram->setOpacity(0);
        const QImage noPictogram = p.scene->grab();
        words->setOpacity(0);
        const QImage noWords = p.scene->grab();
        secret->setOpacity(0);
        const QImage bare = p.scene->grab();
        const auto differ = [](QRgb a, QRgb b) {
            return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                             std::abs(qBlue(a) - qBlue(b))}) > 6;
        };
        const QRect deck = p.rect("courseDeck").toAlignedRect().intersected(shown.rect());
        int message = 0, covered = 0;
        for (int y = deck.top(); y <= deck.bottom(); ++y) {
            for (int x = deck.left(); x <= deck.right(); ++x) {
                // A pixel belongs to the message if fading the message out changed it. The others
                // are passed over, as the instruction may cover them.
                if (!differ(noWords.pixel(x, y), bare.pixel(x, y)))
                    continue;
                ++message;
                // The instruction covers this pixel if fading its words and pictogram out changed
                // it too.
                covered += differ(shown.pixel(x, y), noWords.pixel(x, y));
            }
        }
        // Makes sure there was a message to cover; with no message pixels the next check would
        // hold for nothing.
        EXPECT_GT(message, 0);
        EXPECT_EQ(covered, 0) << "pixels of the hidden message under the instruction";

        // Each pose: the height of what it draws, and its strongest contrast
        // with the navy, on either side of the arrow.
        const QRectF box = pictogram->mapRectToScene(pictogram->boundingRect());
        // Each pose is searched in its own share of the pictogram's width, and the middle from
        // 0.42 to 0.58 is left to the arrow. In a box 100 wide starting at 200, the peace sign is
        // sought from 200 to 242 and the fist from 258 to 300.
        for (const auto &[pose, from, to] : {std::tuple{"peace", 0.0, 0.42}, std::tuple{"fist", 0.58, 1.0}}) {
            int top = INT_MAX, bottom = INT_MIN;
            double best = 1;
            const int x0 = int(box.left() + from * box.width()), x1 = int(box.left() + to * box.width());
            for (int y = int(box.top()); y <= int(box.bottom()); ++y) {
                for (int x = x0; x <= x1; ++x) {
                    // Only pixels the pictogram itself changed count, so the plate and the flag
                    // behind it do not add to the height or the contrast.
                    if (!differ(shown.pixel(x, y), noPictogram.pixel(x, y)))
                        continue;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    best = std::max(best, contrast(shown.pixel(x, y), G::flagNavy().rgb()));
                }
            }
            // Both rows are included: ink from row 100 to row 123 is 24 high.
            EXPECT_GE(bottom - top + 1, 24) << pose;
            EXPECT_GE(best, 10) << pose << ": white on navy, not faded";
        }
    }
}

// On every sample slide the chip after a swipe and the aim arrows stand in
// a band the slide leaves free: over none of its words or bars.
TEST(PracticePage, TheSampleDecksChipAndArrowsCoverNothingOfTheSlide)
{
    for (const QSize area : {defaultArea, smallestArea}) {
        for (int shown = 0; shown < 4; ++shown) {
            for (const int dir : {1, -1}) {
                SCOPED_TRACE(testing::Message() << area.width() << " slide " << shown << " dir " << dir);
                // A fresh page for each combination, so no chip or arrow from the round before can
                // linger in the picture.
                Page p(area);
                ASSERT_TRUE(p.scene);
                p.app->setProperty("practiceTab", QStringLiteral("sandbox"));
                p.pm->setProperty("sandboxSlide", shown);
                // Shows the chip without a swipe. Its id becomes part of its object name, so id 1
                // is found as navChip1 below.
                p.pm->setProperty("hasNav", true);
                p.pm->setProperty("navId", 1);
                p.live->setProperty("aim", QVariantMap{{QStringLiteral("dir"), dir},
                                                       {QStringLiteral("progress"), 0.5},
                                                       {QStringLiteral("fired"), false}});
                p.scene->grab();
                QQuickItem *deck = p.item("sandboxDeck");
                QQuickItem *aim = QuickItems::find(deck, QStringLiteral("aim"));
                QRectF arrow;
                QMetaObject::invokeMethod(aim, "bounds", Q_RETURN_ARG(QRectF, arrow));
                ASSERT_FALSE(arrow.isEmpty());
                const std::vector<QRectF> marks{aim->mapRectToScene(arrow), p.rect("navChip1")};
                // The marks must also lie wholly on the deck, since a mark pushed off it would
                // pass the overlap checks without being seen.
                const QRectF deckRect = p.rect("sandboxDeck");
                for (const QRectF &mark : marks)
                    EXPECT_TRUE(deckRect.contains(mark));

                QQuickItem *slide = p.item(qPrintable(QStringLiteral("sampleSlide%1").arg(shown)));
                ASSERT_TRUE(slide);
                int parts = 0;
                std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                    // Leaves out the hidden item with everything below it, as only what the slide
                    // really shows can be covered.
                    if (!item->isVisible())
                        return;
                    QRectF r;
                    // Texts count by the place of their letters, because the item's box may be
                    // much wider than its words; bars count by their whole box.
                    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
                        r = lettersOf(item);
                    else if (item->objectName() == QLatin1String("bar"))
                        r = item->mapRectToScene(item->boundingRect());
                    if (!r.isEmpty()) {
                        ++parts;
                        for (const QRectF &mark : marks)
                            EXPECT_FALSE(mark.intersects(r)) << item->property("text").toString().toStdString()
                                                             << item->objectName().toStdString();
                    }
                    for (QQuickItem *child : item->childItems())
                        walk(child);
                };
                walk(slide);
                // Makes sure the walk found words or bars to compare with the marks.
                EXPECT_GE(parts, 2);
            }
        }
    }
}

} // namespace
