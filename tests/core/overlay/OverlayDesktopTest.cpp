/*
 * Tests the overlay on a live X display, where stacking, focus, transparency and click-through are
 * decided by the X server, the window manager and the compositor. Each test starts with a plain
 * coloured window active at a known place; the overlay is then shown above it and the result is
 * read from the server: pixels, stacking order, input focus or received clicks. Since those
 * answers arrive later, checks wait through settle(). Where the desktop lacks what a test needs,
 * the test is skipped.
 */
#include "core/overlay/OverlayController.h"
#include "core/overlay/PointerCanvas.h"
#include "platform/Compositing.h"
#include "platform/QtTimers.h"
#include "platform/x11/DesktopSupport.h"
#include "platform/x11/X11WindowList.h"
#include "support/FakeTime.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// Last: Xlib defines macros (None, Bool, Status) that clash with the above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// Links the overlay's QML module statically, so the engine can load its types without a plugin
// file.
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

// Its channels differ from each other and from the overlay's black and white, so a pixel of this
// colour shows that nothing was drawn over the window.
const QColor below(0x33, 0x66, 0xCC);

// A plain window of one colour that counts the mouse presses it gets.
class TargetWindow : public QRasterWindow
{
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), below); }
    // Counting, rather than keeping a flag, lets the click test notice a press delivered twice.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Lets the event loop run until the condition holds or the X server had
// ample time to answer.
template <typename Condition>
bool settle(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + waitBound;
    while (!condition()) {
        // The condition is tested before the deadline, so one that already holds succeeds without
        // waiting.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Exposure, activation and painting need the event loop of this very process; sleeping
        // alone would never make the condition true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

class OverlayDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display; DISPLAY is not set";
        // The native connection that Qt itself uses, so the raw X calls below share its request
        // queue.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        display = x11 ? x11->display() : nullptr;
        ASSERT_NE(display, nullptr);
        if (const std::optional<std::string> missing = DesktopSupport::desktopMissing())
            GTEST_SKIP() << *missing;
        startCompositor();

        target.setGeometry(100, 100, 600, 400);
        target.show();
        target.requestActivate();
        // Later tests compare focus and pixels with this window, so it has to be visible and
        // active before an overlay appears.
        ASSERT_TRUE(settle([&] { return target.isExposed() && target.isActive(); }))
            << "the window below never became active";
    }

    void TearDown() override
    {
        // This also runs after a skip in SetUp, so it has to cope with no panel and no compositor
        // process.
        controller.hide();
        if (compositor) {
            compositor->kill();
            compositor->waitForFinished();
        }
    }

    bool compositing() const
    {
        // By convention a compositing manager owns this selection for screen 0; None means that no
        // one does.
        return XGetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False)) != None;
    }

    // Transparency needs a compositing manager; starts one unless one runs.
    void startCompositor()
    {
        if (compositing())
            return;
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        // Left without a compositor on purpose: the tests that need one ask compositing() and skip
        // themselves.
        if (program.isEmpty())
            return;
        compositor = std::make_unique<QProcess>();
        compositor->start(program, {});
        // The process having started isn't enough, transparency works once it has claimed the
        // selection.
        settle([&] { return compositing(); });
    }

    // Stops the compositor the test started; false when another one runs.
    bool stopCompositor()
    {
        if (compositor) {
            // Waiting for the end avoids a leftover process; the reset lets startCompositor() make
            // a new one later in the same test.
            compositor->kill();
            compositor->waitForFinished();
            compositor.reset();
        }
        // The server gives up the selection when the owner's connection closes. If another manager
        // holds it, this waits for the whole bound and gives false.
        return settle([&] { return !compositing(); });
    }

    QColor screenPixel(QPoint at) const
    {
        // Reading from the root window gives what is on the screen at that point, whichever window
        // drew it.
        XImage *image = XGetImage(display, DefaultRootWindow(display), at.x(), at.y(), 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return {};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Expects eight bits each with red highest: 0x3366CC gives 0x33, 0x66 and 0xCC.
        return QColor(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF));
    }

    // Index of the root window's child that holds `window`, bottom to top.
    int stackIndex(Window window) const
    {
        const Window root = DefaultRootWindow(display);
        Window parent = window;
        Window top = window;
        // A window manager usually wraps a window in a frame of its own, so the window is rarely a
        // direct child of the root. The loop climbs until the parent is the root; top is then the
        // frame, or the window itself if it has none.
        while (parent != root) {
            top = parent;
            Window rootReturn = 0;
            Window *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, top, &rootReturn, &parent, &children, &count))
                return -1;
            // Only the parent is wanted while climbing, but the list of children is allocated by
            // Xlib and has to be freed each time.
            if (children)
                XFree(children);
        }
        Window rootReturn = 0;
        Window unused = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, root, &rootReturn, &unused, &children, &count);
        // Stays -1 if the window has gone from the root's children. Otherwise a greater index
        // means nearer to the viewer.
        int index = -1;
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == top)
                index = int(i);
        if (children)
            XFree(children);
        return index;
    }

    Display *display = nullptr;
    std::unique_ptr<QProcess> compositor;
    TargetWindow target;
    QQmlEngine engine;
    // Uses real timers, and comes after the engine so that it is destroyed first.
    OverlayController controller{engine, QtTimers::shared()};
};

TEST_F(OverlayDesktopTest, TheOverlayIsOnTopWithoutTakingFocus)
{
    controller.show(QGuiApplication::primaryScreen());
    QWindow *panel = controller.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(settle([&] { return panel->isExposed(); }));
    // Waits until the server has handled all requests so far, so the stacking order read next is
    // current.
    XSync(display, False);

    EXPECT_GT(stackIndex(Window(panel->winId())), stackIndex(Window(target.winId())));
    EXPECT_EQ(panel->geometry(), QGuiApplication::primaryScreen()->geometry());

    QCoreApplication::processEvents();
    EXPECT_TRUE(target.isActive());
    EXPECT_EQ(QGuiApplication::focusWindow(), &target);
    // Asks the server as well, since Qt's own idea of the focus window could differ from where
    // keys really go.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_NE(focus, Window(panel->winId()));

    // A window opened and raised afterwards stays below.
    TargetWindow later;
    later.setGeometry(200, 200, 300, 300);
    later.show();
    later.requestActivate();
    ASSERT_TRUE(settle([&] { return later.isActive(); }));
    later.raise();
    XSync(display, False);
    QCoreApplication::processEvents();
    EXPECT_GT(stackIndex(Window(panel->winId())), stackIndex(Window(later.winId())));
    // The other window is about to lose its role; focus goes back to the first one so that the
    // next check has a known start.
    target.requestActivate();
    ASSERT_TRUE(settle([&] { return target.isActive(); }));

    // Raising it again, as placement does every 1.5 s, takes no focus either.
    controller.show(QGuiApplication::primaryScreen());
    QCoreApplication::processEvents();
    // The same panel is raised, not a new one, which could have drawn focus when mapped.
    EXPECT_EQ(controller.panel(), panel);
    EXPECT_EQ(QGuiApplication::focusWindow(), &target);
}

TEST_F(OverlayDesktopTest, TheWindowBelowShowsThroughWhereNothingIsDrawn)
{
    if (!compositing())
        GTEST_SKIP() << "no compositing manager (xcompmgr) could be started";
    // Both points lie inside the window below, which covers x from 100 to 699 and y from 100 to
    // 499, and they are far enough apart for the laser not to touch the clear one.
    const QPoint clear(200, 200);
    const QPoint laser(480, 378);
    controller.show(QGuiApplication::primaryScreen());
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    // The controller takes fractions of the screen: on a screen 1920 wide, x = 480 becomes 0.25.
    controller.pointer(Pt{double(laser.x()) / size.width(), double(laser.y()) / size.height()}, std::nullopt);

    // The laser's white core proves that the overlay is drawn over the window.
    EXPECT_TRUE(settle([&] { return screenPixel(laser).lightness() > 240; }))
        << screenPixel(laser).name().toStdString();
    // Read without waiting, since the laser seen just before proves that the overlay has been
    // painted.
    EXPECT_EQ(screenPixel(clear), below) << screenPixel(clear).name().toStdString();
}

TEST_F(OverlayDesktopTest, WithoutACompositorTheOverlayIsCutToWhatItDraws)
{
    if (!stopCompositor())
        GTEST_SKIP() << "a compositing manager of the desktop runs";
    // What a window showed while composited is not on the screen by itself
    // once the compositor has gone.
    target.update();
    // Lets the controller find out for itself, at each placing, whether transparency can be had;
    // here it can't.
    controller.setCompositingCheck(compositorRunning);
    const QPoint clear(200, 200);
    const QPoint laser(480, 378);
    const QPoint spot(300, 300);
    controller.show(QGuiApplication::primaryScreen());
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    const auto fraction = [&](QPoint p) { return Pt{double(p.x()) / size.width(), double(p.y()) / size.height()}; };
    controller.pointer(fraction(laser), fraction(spot));

    // The laser's dot shows, the window below shows everywhere else, also
    // inside the spotlight, whose ring alone is drawn.
    EXPECT_TRUE(settle([&] { return screenPixel(laser).lightness() > 240; }))
        << screenPixel(laser).name().toStdString();
    // Waits for both points at once, as the window below has to repaint the areas that the cut
    // leaves open.
    EXPECT_TRUE(settle([&] { return screenPixel(clear) == below && screenPixel(spot) == below; }))
        << screenPixel(clear).name().toStdString() << " " << screenPixel(spot).name().toStdString();
    const int radius = int(PointerCanvas::spotRadius(QSizeF(size)));
    // A point on the ring, straight to the right of the centre by the radius that the canvas
    // itself computes for this screen size.
    EXPECT_NE(screenPixel(spot + QPoint(radius, 0)), below);

    // The black screen covers everything.
    controller.state().setBlank(true);
    EXPECT_TRUE(settle([&] { return screenPixel(clear) == QColor(Qt::black); }))
        << screenPixel(clear).name().toStdString();
    // Taken off again, or the black would hide the window in the check for transparency below.
    controller.state().setBlank(false);

    // A compositing manager arrives: the next placing makes the panel
    // see-through again, whole.
    controller.pointer(fraction(laser), std::nullopt);
    startCompositor();
    if (!compositing())
        GTEST_SKIP() << "no compositing manager (xcompmgr) could be started";
    target.update();
    controller.show(QGuiApplication::primaryScreen());
    // An empty mask means an uncut window. It is checked straight after show(), which has to lift
    // the cut itself.
    EXPECT_TRUE(controller.panel()->mask().isEmpty());
    EXPECT_TRUE(settle([&] { return screenPixel(clear) == below; })) << screenPixel(clear).name().toStdString();
}

TEST_F(OverlayDesktopTest, WithoutACompositorAFlashedNavigationChipShows)
{
    if (!stopCompositor())
        GTEST_SKIP() << "a compositing manager of the desktop runs";
    // A window where the chip comes: bottom centre of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TargetWindow under;
    // 400 wide, centred, and ending just above the bottom edge, so the colour of this window is
    // behind the chip.
    under.setGeometry(screen.center().x() - 200, screen.bottom() - 160, 400, 150);
    under.show();
    ASSERT_TRUE(settle([&] { return under.isExposed(); }));

    // The chip's timer stands still, so the chip stays while it is looked at.
    FakeTime time;
    OverlayController chips(engine, time);
    chips.setCompositingCheck(compositorRunning);
    chips.show(QGuiApplication::primaryScreen());
    chips.flashNav(NavCommand::next);

    // The chip once it has faded in, found in the visual tree.
    QQuickItem *chip = nullptr;
    // Walks the item tree anew on each try, as the chip is created by the flash and reaches full
    // opacity only after its fade. The first match ends the search and the pointer stays set for
    // the measurements below.
    ASSERT_TRUE(settle([&] {
        std::vector<QQuickItem *> todo{chips.panel()->contentItem()};
        while (!todo.empty() && !chip) {
            QQuickItem *item = todo.back();
            todo.pop_back();
            if (item->objectName() == QLatin1String("navChip") && item->isVisible() && item->opacity() == 1)
                chip = item;
            for (QQuickItem *child : item->childItems())
                todo.push_back(child);
        }
        return chip != nullptr;
    }));
    const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
    // From the item to the scene, then to the screen, because screenPixel() reads screen
    // coordinates.
    const QPoint middle = chips.panel()->mapToGlobal(box.center().toPoint());
    // At a quarter, half and three quarters of the width: for a chip 200 wide, 50 to either side
    // of the middle. That keeps clear of the ends, and a cut that shows only part of the chip
    // would be noticed.
    const QPoint points[] = {middle - QPoint(int(box.width() / 4), 0), middle, middle + QPoint(int(box.width() / 4), 0)};
    // Across its middle the chip shows, not the window below.
    EXPECT_TRUE(settle([&] {
        for (const QPoint at : points)
            if (screenPixel(at) == below)
                return false;
        return true;
    })) << screenPixel(points[0]).name().toStdString() << " " << screenPixel(points[1]).name().toStdString() << " "
        << screenPixel(points[2]).name().toStdString();
    // TearDown hides the fixture's own controller only, so this second overlay is taken down here.
    chips.hide();
}

TEST_F(OverlayDesktopTest, AClickGoesThroughToTheWindowBelow)
{
    controller.show(QGuiApplication::primaryScreen());
    ASSERT_TRUE(settle([&] { return controller.panel()->isExposed(); }));

    // The pointer is moved to a place where the overlay lies over the window; -1 means the screen
    // the pointer is on.
    XTestFakeMotionEvent(display, -1, 300, 300, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    // The release matters too, or the server would keep the button pressed for whatever runs next.
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Nothing here waits for a reply, so the queued requests have to be sent explicitly.
    XFlush(display);
    EXPECT_TRUE(settle([&] { return target.presses == 1; })) << "the click did not reach the window below";
}

TEST_F(OverlayDesktopTest, TheWindowListNamesOurWindowsFrontToBack)
{
    TargetWindow front;
    front.setGeometry(300, 200, 400, 300);
    front.show();
    front.requestActivate();
    // Activation brings the window to the front, which fixes the order expected below.
    ASSERT_TRUE(settle([&] { return front.isActive(); }));

    const qint64 pid = QCoreApplication::applicationPid();
    const auto windows = X11WindowList().onScreenWindows();
    ASSERT_TRUE(windows);
    std::vector<QSize> ours;
    // Windows of other programs may be on the desktop, so only those of this process are kept, in
    // the order of the list.
    for (const OnScreenWindow &window : *windows)
        if (window.pid == pid)
            ours.push_back(window.bounds.size());
    // The two windows differ in size, so the sizes tell them apart: the later 400 by 300 one in
    // front, the fixture's 600 by 400 one behind it.
    EXPECT_EQ(ours, (std::vector<QSize>{QSize(400, 300), QSize(600, 400)}));

    // The slideshow stand-in sits on the only screen.
    EXPECT_EQ(OverlayController::screen("auto", pid, X11WindowList()), QGuiApplication::primaryScreen());
}

} // namespace
