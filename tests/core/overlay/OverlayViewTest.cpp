/*
 * Renders the real overlay panel and checks pixels of the grabbed image, then tests the chips, the
 * status colours and the QML module on their own. The view tests share one path: they write to the
 * controller's state, call grab(), which shows the panel, steps the pointer and renders, and then
 * look up colours at points scaled from the screen size. The state outlives a panel, so a test can
 * move the pointer and grab again, even on a second screen.
 */
#include "core/overlay/OverlayController.h"
#include "core/overlay/LabelChip.h"
#include "core/overlay/NavChip.h"
#include "core/overlay/OverlayLook.h"
#include "core/overlay/PointerCanvas.h"

#include "support/EventWait.h"
#include "support/FakeTime.h"
#include "design/Colors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QScreen>

#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

#include <functional>

// Keeps the statically linked QML plugin in the test binary; without this reference the import of
// Korvani.Overlay in the last test could not be resolved.
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

// The overlay view as it is drawn on the primary screen. State is set before
// the panel is built, so that nothing fades in.
class OverlayViewTest : public ::testing::Test
{
protected:
    // Finds the canvas afresh on each call because showing the overlay on another screen can
    // replace the panel. Null without a panel or when the view holds no canvas.
    PointerCanvas *canvas()
    {
        auto *view = static_cast<QQuickView *>(controller.panel());
        return view ? view->rootObject()->findChild<PointerCanvas *>() : nullptr;
    }

    // Shows the overlay, steps its pointer to `now` unless absent, and grabs
    // what it draws.
    QImage grab(std::optional<double> now = 5.0, QScreen *screen = QGuiApplication::primaryScreen())
    {
        controller.show(screen);
        EXPECT_NE(canvas(), nullptr);
        if (canvas() && now)
            canvas()->advanceTo(*now);
        auto *view = static_cast<QQuickView *>(controller.panel());
        // The item's own grab keeps the alpha channel; a window grab on the
        // offscreen platform has none.
        const auto result = view->rootObject()->grabToImage();
        // The grab finishes asynchronously, so events must run until the signal sets the flag. The
        // shared pointer keeps the result alive through that wait.
        bool ready = false;
        QObject::connect(result.data(), &QQuickItemGrabResult::ready, result.data(), [&ready] { ready = true; });
        EXPECT_TRUE(runEventsUntil([&] { return ready; })) << "the overlay's grab was never ready";
        return result->image().convertToFormat(QImage::Format_ARGB32);
    }

    static bool any(const QImage &image, QRect area, const std::function<bool(QColor)> &test)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    }

    // Compares alpha as well as colour: with the default tolerance, a fill at opacity 0.9 (alpha
    // about 230) does not match the same colour drawn opaque at 255.
    static bool near(QColor a, QColor b, int tolerance = 8)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
    }

    // The declaration order matters: the controller is built from the engine and the time and so
    // is destroyed before them, and state refers into the controller.
    FakeTime time;
    QQmlEngine engine;
    OverlayController controller{engine, time};
    OverlayState &state = controller.state();
    // Points are used directly as pixel coordinates below, which holds at a device pixel ratio of
    // 1; the first test asserts that the grab has this size.
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    const int width = size.width();
    const int height = size.height();
    const QPoint centre{width / 2, height / 2};
    const QRect topRight{width - 200, 0, 200, 50};
    const QRect bottomCentre{width / 2 - 60, height - 80, 120, 80};
};

TEST_F(OverlayViewTest, NothingShownLeavesTheWholePanelClear)
{
    const QImage image = grab();
    ASSERT_EQ(image.size(), size);
    EXPECT_FALSE(any(image, image.rect(), [](QColor c) { return c.alpha() != 0; }));
}

TEST_F(OverlayViewTest, TheHudShowsTheLabelTheStatusDotAndTheChip)
{
    state.setLabel(QStringLiteral("paused"));
    state.setStatus(QStringLiteral("tracking"));
    state.setNav(OverlayState::Nav{NavCommand::next, 1});
    const QImage image = grab();

    EXPECT_TRUE(any(image, topRight, [&](QColor c) { return near(c, colorFromHex(0x2F9E5B, 0.9)); }));
    EXPECT_TRUE(any(image, topRight, [](QColor c) { return near(c, OverlayLook::labelBackground()); }));
    EXPECT_TRUE(any(image, bottomCentre, [](QColor c) { return near(c, OverlayLook::navBackground()); }));
    EXPECT_TRUE(any(image, bottomCentre, [](QColor c) { return near(c, G::signal(), 20); }));
    // The chip ends 28 points above the bottom edge.
    EXPECT_FALSE(any(image, QRect(0, height - 27, width, 27), [](QColor c) { return c.alpha() != 0; }));
}

TEST_F(OverlayViewTest, WithTheHudOffOnlyThePointerAndTheBlackScreenAreDrawn)
{
    // Label, status and chip are all set, so clear HUD areas can only come from this switch, while
    // the laser still shows its white core.
    state.setHud(false);
    state.setLabel(QStringLiteral("paused"));
    state.setStatus(QStringLiteral("tracking"));
    state.setNav(OverlayState::Nav{NavCommand::prev, 1});
    state.setLaser(Pt{0.5, 0.5});
    const QImage image = grab();

    EXPECT_FALSE(any(image, topRight, [](QColor c) { return c.alpha() != 0; }));
    EXPECT_FALSE(any(image, bottomCentre, [](QColor c) { return c.alpha() != 0; }));
    EXPECT_TRUE(near(image.pixelColor(centre), Qt::white));
}

TEST_F(OverlayViewTest, TheBlackScreenCoversThePointerButNotTheHud)
{
    state.setBlank(true);
    state.setLaser(Pt{0.5, 0.5});
    state.setStatus(QStringLiteral("error"));
    const QImage image = grab();

    EXPECT_TRUE(near(image.pixelColor(centre), Qt::black, 0));
    EXPECT_TRUE(near(image.pixelColor(5, height - 5), Qt::black, 0));
    // The error red 0xE5322D at 0.9 over black comes to about red 206 and green 45, inside these
    // limits.
    EXPECT_TRUE(any(image, topRight, [](QColor c) { return c.red() > 150 && c.green() < 100; }));
}

TEST_F(OverlayViewTest, TheSpotlightIsLiveWhileItHasATargetAndLockedOnItsFrozenCentreAlone)
{
    state.setFrozen(Pt{0.5, 0.5});
    const QPoint edge = centre + QPoint(int(PointerCanvas::spotRadius(size)), 0);

    const QImage locked = grab();
    EXPECT_TRUE(near(locked.pixelColor(edge), G::signal(), 40));
    EXPECT_EQ(locked.pixelColor(centre).alpha(), 0);
    EXPECT_TRUE(near(locked.pixelColor(10, 10), colorFromHex(0x000000, 0.55), 3));

    // The frozen centre stays set, so this grab shows that a live target takes precedence: the
    // ring turns from the saturated accent to nearly white.
    state.setSpot(Pt{0.5, 0.5});
    const QImage live = grab(6.0);
    EXPECT_GT(live.pixelColor(edge).lightness(), 200);
    EXPECT_LT(live.pixelColor(edge).saturation(), 40);
}

TEST_F(OverlayViewTest, APanelBuiltOnAnotherScreenDrawsThePointerAsLastStepped)
{
    state.setLaser(Pt{0.25, 0.25});
    grab(5.0);
    state.setLaser(Pt{0.3, 0.25});
    canvas()->advanceTo(5.1);
    // Read the drawn position back from the shared physics instead of working it out from the
    // target, as a step need not bring the laser all the way there.
    const QPointF newest = *state.physics.laserPos;

    QScreen *other = nullptr;
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            other = screen;
    ASSERT_NE(other, nullptr);
    // No step is taken here, so the new canvas has to draw from the state and the time left by the
    // old one.
    const QImage image = grab(std::nullopt, other);
    EXPECT_TRUE(near(image.pixelColor(newest.toPoint()), Qt::white));
    // A trail drawn with a stale time would be far wider than the glow.
    EXPECT_EQ(image.pixelColor((newest + QPointF(-40, 35)).toPoint()).alpha(), 0);
}

TEST_F(OverlayViewTest, APointerThatMovedOnLeavesNothingBehind)
{
    state.setLaser(Pt{0.2, 0.2});
    state.setSpot(Pt{0.2, 0.6});
    grab(5.0);
    const QPoint oldLaser(width / 5, height / 5);
    const QPoint oldSpotEdge = QPoint(width / 5, height * 6 / 10) + QPoint(int(PointerCanvas::spotRadius(size)), 0);

    state.setLaser(Pt{0.7, 0.2});
    state.setSpot(Pt{0.7, 0.6});
    QImage image;
    // Thirty steps of 1/60 add up to 0.5, beyond the 0.22 over which a trail segment fades, so the
    // old trail is gone by the end. Grabbing after each step renders the frames in between, so
    // leftovers from any of them could show up.
    for (int i = 1; i <= 30; ++i) {
        canvas()->advanceTo(5.0 + i / 60.0);
        image = grab(std::nullopt);
    }
    ASSERT_TRUE(near(image.pixelColor(width * 7 / 10, height / 5), Qt::white));
    // Where the laser and the spotlight's ring were, only the mask is left.
    const QColor mask = colorFromHex(0x000000, 0.55);
    EXPECT_TRUE(near(image.pixelColor(oldLaser), mask, 3));
    EXPECT_TRUE(near(image.pixelColor(oldSpotEdge), mask, 3));
}

TEST(PointerCanvas, TheSpotlightRadiusIsAShareOfTheSmallerSideButAtLeast90)
{
    // The share is 0.12: 1080 gives 129.6 and 900 gives 108, while 600 would give 72 and is raised
    // to 90.
    EXPECT_DOUBLE_EQ(PointerCanvas::spotRadius(QSizeF(1920, 1080)), 129.6);
    EXPECT_DOUBLE_EQ(PointerCanvas::spotRadius(QSizeF(1440, 900)), 108);
    EXPECT_DOUBLE_EQ(PointerCanvas::spotRadius(QSizeF(1024, 600)), 90);
}

TEST(StatusDot, TheStatusWordChoosesTheFillAndIdleHidesTheDot)
{
    struct Case
    {
        const char *status;
        QColor fill;
        double opacity;
    };
    const Case cases[] = {
        {"tracking", colorFromHex(0x2F9E5B), 0.9},
        {"cooldown", G::signal(), 0.9},
        {"error", colorFromHex(0xE5322D), 0.9},
        {"searching", Qt::transparent, 0.9}, // a word of the engine's own: only the ring
        {"idle", Qt::transparent, 0.0},
    };
    // Searching and idle share a transparent fill, so the opacity alone tells a dot with its ring
    // from a hidden one. Comparing rgba() covers the fill's alpha too.
    for (const Case &c : cases) {
        EXPECT_EQ(OverlayLook::statusFill(c.status).rgba(), c.fill.rgba()) << c.status;
        EXPECT_EQ(OverlayLook::statusOpacity(c.status), c.opacity) << c.status;
    }
}

// Draws onto an image sized for PAUSED whatever the text, so two results can differ in pixels but
// not in size.
QImage drawnLabel(const QString &text)
{
    QImage image(LabelChip::chipSize(QStringLiteral("PAUSED")).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LabelChip::draw(painter, text);
    return image;
}

TEST(LabelChip, IsSetInUpperCaseWhateverTheCallersCase)
{
    EXPECT_EQ(drawnLabel(QStringLiteral("Paused")), drawnLabel(QStringLiteral("PAUSED")));
    // A different word must change the picture; otherwise a draw that painted no text would pass
    // the line above.
    EXPECT_NE(drawnLabel(QStringLiteral("PAUSES")), drawnLabel(QStringLiteral("PAUSED")));

    LabelChip chip;
    chip.setText(QStringLiteral("Paused"));
    EXPECT_EQ(QSizeF(chip.implicitWidth(), chip.implicitHeight()), LabelChip::chipSize(QStringLiteral("PAUSED")));
}

TEST(NavChip, ShowsAChevronAndTheWordOnADarkCapsule)
{
    EXPECT_EQ(NavChip::title(NavCommand::next), "NEXT");
    EXPECT_EQ(NavChip::title(NavCommand::prev), "PREVIOUS");
    const QSizeF size = NavChip::chipSize(NavCommand::next);
    EXPECT_GT(NavChip::chipSize(NavCommand::prev).width(), size.width());

    // toSize() rounds to the nearest pixel, so the extra one makes room for a fractional edge that
    // was rounded down.
    QImage image(size.toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    NavChip::draw(painter, NavCommand::next);
    // Must come before the image is reassigned, as the painter is still working on it.
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);

    const int mid = int(size.height() / 2);
    // The capsule's rounded ends leave the corners clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    const QColor background = OverlayLook::navBackground();
    EXPECT_LT(std::abs(image.pixelColor(5, mid).alpha() - background.alpha()), 3);
    bool accent = false;
    for (int x = 12; x < 20; ++x)
        for (int y = mid - 6; y <= mid + 6; ++y)
            accent = accent || (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).blue() < 80);
    EXPECT_TRUE(accent);
}

TEST(OverlayModule, MakesTheChipUsableFromQml)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Korvani.Overlay\nNavChip { previous: true }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    // The cast succeeds if the module exposes this same C++ class; previous: true must then arrive
    // as the prev direction.
    auto *chip = qobject_cast<NavChip *>(object.get());
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->dir(), NavCommand::prev);
    EXPECT_DOUBLE_EQ(chip->implicitWidth(), NavChip::chipSize(NavCommand::prev).width());
}

} // namespace
