// The main window on small screens, on a real X display with a window
// manager: a RandR monitor stands in for the screen. The window opens wholly
// on the screen under the pointer, and on every page the last control,
// scrolled to with the scroll bar, shows on that screen.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/Monitor.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>

#include <vector>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

// An empty fixture of its own, so that these tests run under their own suite name while set-up and
// skipping stay with DesktopTest.
class SmallScreenDesktop : public DesktopTest
{
};

std::string text(const QRect &r)
{
    // Gives, for example, "960×1080 at 960,0", as a std::string because the assertion messages are
    // gtest streams.
    return QStringLiteral("%1×%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

bool shows(const QQuickItem *item)
{
    // Walks the ancestors because opacity() is an item's own value: a control at opacity 1 inside
    // a page faded to 0 is still unseen.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() < 0.01)
            return false;
    }
    // An item without area would otherwise count, as an empty layout slot is visible as far as Qt
    // Quick is concerned.
    return item->width() > 0 && item->height() > 0;
}

QRect onScreen(const QQuickItem *item)
{
    // Global coordinates, so the result can be compared with a QScreen's geometry and handed to
    // xdotool as it is. Fractions are rounded to whole pixels.
    return QRectF(item->mapToGlobal(QPointF(0, 0)), item->size()).toRect();
}

// The controls a person could reach from the keyboard, the areas that scroll
// and their scroll bars, under `item`.
struct PageParts
{
    // Borrowed pointers into the page's item tree, valid only while that page stays loaded.
    std::vector<QQuickItem *> controls, scrolling, bars;
};

// Fills `parts` depth first, each parent ahead of its children.
void collect(QQuickItem *item, PageParts &parts)
{
    // Leaves out the whole subtree, since nothing under a hidden item can show.
    if (!shows(item))
        return;
    if (item->activeFocusOnTab() && item->isEnabled())
        parts.controls.push_back(item);
    // The spare pixel absorbs fractional layout: content of 700.5 in an area of 700 does not count
    // as scrolling. The class is matched by name, which also takes in types derived from it, such
    // as ListView.
    if (item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 1)
        parts.scrolling.push_back(item);
    if (item->inherits("QQuickScrollBar") && item->property("orientation").toInt() == Qt::Vertical)
        parts.bars.push_back(item);
    for (QQuickItem *child : item->childItems())
        collect(child, parts);
}

// Drags each scroll bar's thumb past the end of its track, as a person
// would, until every area that scrolls is at its end.
testing::AssertionResult scrollToEnd(const PageParts &parts)
{
    for (QQuickItem *bar : parts.bars) {
        const QRect track = onScreen(bar);
        // `position` and `size` are fractions of the track. At position 0 and size 0.5 the middle
        // is 0.25, so on a track 400 high the thumb is gripped 100 below its top.
        const qreal middle = bar->property("position").toReal() + bar->property("size").toReal() / 2;
        const QPoint thumb(track.center().x(), track.top() + int(middle * track.height()));
        const auto number = [](int n) { return QString::number(n); };
        // One xdotool call chains the whole drag: the pointer must be on the thumb before the
        // press, and the release comes last so that no button stays down. A drag that fails shows
        // in the wait below.
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), number(thumb.x()), number(thumb.y()), QStringLiteral("mousedown"),
             QStringLiteral("1"), QStringLiteral("mousemove"), number(thumb.x()), number(track.bottom() + 40),
             QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    for (QQuickItem *area : parts.scrolling) {
        // The distance left to scroll. The end lies at originY + contentHeight - height, so
        // content of 1200 from origin 0 in an area of 700, now at contentY 300, has 200 left.
        const auto rest = [area] {
            return area->property("contentHeight").toReal() + area->property("originY").toReal() - area->height()
                - area->property("contentY").toReal();
        };
        // Polled, because the drag's events reach the window only after xdotool has sent them.
        testing::AssertionResult ended = waitFor([&] { return rest() < 1; });
        if (!ended)
            return ended << ": an area of " << text(onScreen(area)) << " stayed " << rest() << " short of its end";
    }
    return testing::AssertionSuccess();
}

TEST_F(SmallScreenDesktop, TheWindowAndEveryPagesLastControlLieOnTheScreenUnderThePointer)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        GTEST_SKIP() << "xrandr is missing: desktop test skipped";
    struct Shown
    {
        const char *name, *geometry, *outputs;
    };
    const struct
    {
        const char *what;
        std::vector<Shown> monitors;
        // Must match the pixels and offset in `geometry` exactly, as the wait below compares for
        // equality: 960 wide at +960+0 is {960, 0, 960, 1080}.
        QRect screen; // the one under the pointer
    } cases[] = {
        {"1366 × 768", {{"laptop", "1366/361x768/203+0+0", "screen"}}, {0, 0, 1366, 768}},
        {"1024 × 700", {{"small", "1024/271x700/185+0+0", "screen"}}, {0, 0, 1024, 700}},
        {"the right one of two",
         {{"left", "960/254x1080/286+0+0", "screen"}, {"right", "960/254x1080/286+960+0", "none"}},
         {960, 0, 960, 1080}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Monitor>> monitors;
        for (const Shown &m : c.monitors) {
            monitors.push_back(std::make_unique<Monitor>(QLatin1String(m.name), QLatin1String(m.geometry),
                                                         QLatin1String(m.outputs)));
            ASSERT_TRUE(monitors.back()->added());
        }
        QScreen *screen = nullptr;
        ASSERT_TRUE(waitFor([&] {
            const QList<QScreen *> screens = QGuiApplication::screens();
            // Cleared on each poll, so that a screen found earlier and since removed is not kept.
            screen = nullptr;
            for (QScreen *s : screens) {
                // Equal available geometry means that no panel reserves part of the screen.
                if (s->geometry() == c.screen && s->availableGeometry() == c.screen)
                    screen = s;
            }
            return screen && screens.size() == qsizetype(c.monitors.size());
        })) << "Qt never saw the screen as " << text(c.screen);
        // On the primary screen, a window that ignored the pointer would pass as well.
        if (c.monitors.size() > 1)
            ASSERT_NE(screen, QGuiApplication::primaryScreen()) << "the case needs the pointer off the primary screen";
        // Comes before the launch, since the pointer's place decides where the window opens.
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.screen.center().x()),
                                                  QString::number(c.screen.center().y())}),
                  0);

        // Fresh for each case. Locals are destroyed in reverse order, so the app goes before the
        // rig whose engine and model it was given, and both go before the monitors.
        ShellRig rig;
        KorvaniApp app(rig.engine(), rig.model(), {false, [] {}});
        app.launch();
        QQuickWindow *window = app.windows().window();
        ASSERT_TRUE(window);
        waitForItem(window, QStringLiteral("nav-home"));
        // Framed, and fitted again to the frame.
        EXPECT_TRUE(waitFor([&] { return window->frameMargins().top() > 0 && c.screen.contains(window->frameGeometry()); }))
                << "the window's frame, " << text(window->frameGeometry()) << ", never lay on the screen, "
                << text(c.screen);
        // Fitting must not squeeze the content too far: on the screen 960 wide this leaves at most
        // 20 pixels for the frame's sides.
        EXPECT_GE(window->width(), 940);

        QQuickItem *pages = find(window, QStringLiteral("pageView"));
        ASSERT_TRUE(pages);
        for (const QString &page : rig.model().property("pages").toStringList()) {
            SCOPED_TRACE(page.toStdString());
            rig.show(page);
            ASSERT_TRUE(waitFor([&] { return pages->property("item").value<QQuickItem *>() != nullptr; }));
            // Positions are read only after a frame, when the page has been laid out.
            ASSERT_TRUE(waitForFrame(window));
            PageParts parts;
            collect(pages, parts);
            // Also guards the front() below, which needs a non-empty list.
            ASSERT_FALSE(parts.controls.empty());
            ASSERT_TRUE(scrollToEnd(parts));
            ASSERT_TRUE(waitForFrame(window));

            // The last control is the one whose bottom edge is lowest after scrolling, not the
            // last in the tree. On a tie the earlier one stays.
            QQuickItem *last = parts.controls.front();
            for (QQuickItem *control : parts.controls) {
                if (onScreen(control).bottom() > onScreen(last).bottom())
                    last = control;
            }
            const QRect place = onScreen(last);
            EXPECT_TRUE(c.screen.contains(place)) << last->objectName().toStdString() << " at " << text(place);
            // A control can lie within the screen's bounds and still be clipped by an area it is
            // scrolled out of, so every enclosing one is checked, nested ones included.
            for (QQuickItem *up = last->parentItem(); up; up = up->parentItem()) {
                if (up->inherits("QQuickFlickable"))
                    EXPECT_TRUE(onScreen(up).contains(place))
                            << last->objectName().toStdString() << " at " << text(place)
                            << " lies outside its scrolling area, " << text(onScreen(up));
            }
        }
    }
}

} // namespace
