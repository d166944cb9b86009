// The application as a person meets it, on a real X display with a window
// manager: pointer clicks (xdotool) on the sidebar, the tray icon and the
// tray panel; with no tray host, closing the window ends the program.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"

#include "shell/AppDelegate.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"
#include "shell/TrayIcon.h"

#include <QProcess>
#include <QTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QWindow>

#include <csignal>
#include <sys/prctl.h>

using namespace DesktopSupport;

namespace {

// Runs the event loop until the condition holds. Some conditions change
// without an event for this process (another program's tray, a render
// thread), so a timer wakes the loop now and then to look again.
template<typename Condition>
void waitFor(Condition condition)
{
    QTimer wake;
    wake.start(20);
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Clicks the middle of an item as a person would, with the pointer.
void click(QQuickItem *item)
{
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                              QString::number(qRound(centre.x())),
                                              QString::number(qRound(centre.y())), QStringLiteral("click"),
                                              QStringLiteral("1")}),
              0);
}

void clickAt(QPoint point)
{
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                              QString::number(point.x()), QString::number(point.y()),
                                              QStringLiteral("click"), QStringLiteral("1")}),
              0);
}


QQuickItem *find(QQuickWindow *window, const QString &name)
{
    return window ? ShellRig::findIn(window->contentItem(), name) : nullptr;
}

// Waits until the window has drawn a new frame, so layouts follow the
// latest state.
void waitForFrame(QQuickWindow *window)
{
    bool drawn = false;
    // The render thread may report the frame: hand it to this thread, which
    // sleeps until an event comes.
    const QMetaObject::Connection connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; }, Qt::QueuedConnection);
    window->update();
    waitFor([&] { return drawn; });
    QObject::disconnect(connection);
}

// Waits until the item exists and has been laid out on a shown window.
QQuickItem *waitForItem(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = nullptr;
    waitFor([&] {
        item = find(window, name);
        return window->isExposed() && item && item->isVisible() && item->width() > 0;
    });
    waitForFrame(window);
    return item;
}

class ShellDesktop : public DesktopTest
{
};

TEST_F(ShellDesktop, APersonVisitsEveryPagePresentsFromTheTrayAndQuits)
{
    // A tray host along the top edge; it ends with the test, also when the
    // test is killed.
    QProcess trayer;
    trayer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                            QStringLiteral("right"), QStringLiteral("--widthtype"),
                                            QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                                            QStringLiteral("--height"), QStringLiteral("32")});
    if (!trayer.waitForStarted(-1))
        GTEST_SKIP() << "trayer is not installed: no tray host to test with";
    waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); });

    ShellRig rig;
    bool ended = false;
    KorvaniApp app(rig.engine(), rig.model(), {true, [&] { ended = true; }});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);

    for (const QString &page : rig.model().property("pages").toStringList()) {
        click(waitForItem(window, QStringLiteral("nav-") + page));
        waitFor([&] { return rig.model().property("page").toString() == page; });
        EXPECT_EQ(rig.model().property("page").toString(), page);
    }

    // The menu commands' chords, pressed in the window.
    const std::pair<const char *, const char *> chords[] = {
        {"ctrl+2", "gestures"}, {"ctrl+1", "practice"}, {"ctrl+comma", "settings"}};
    for (const auto &[keys, page] : chords) {
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)}), 0);
        waitFor([&] { return rig.model().property("page").toString() == QLatin1String(page); });
    }

    ASSERT_TRUE(app.tray());
    waitFor([&] { return app.tray()->geometry().isValid(); });
    clickAt(app.tray()->geometry().center());
    waitFor([&] { return app.tray()->panel() && app.tray()->panel()->isExposed(); });
    QQuickWindow *panel = app.tray()->panel();

    click(waitForItem(panel, QStringLiteral("panelStartStop")));
    waitFor([&] { return rig.model().running(); });
    click(waitForItem(panel, QStringLiteral("panelPause")));
    waitFor([&] { return rig.model().paused(); });
    click(waitForItem(panel, QStringLiteral("panelStartStop")));
    waitFor([&] { return !rig.model().running(); });

    click(waitForItem(panel, QStringLiteral("quit")));
    waitFor([&] { return ended; });
    EXPECT_FALSE(rig.model().running());

    trayer.kill();
    trayer.waitForFinished(-1);
}

TEST_F(ShellDesktop, WithoutATrayHostClosingTheWindowEndsTheProgram)
{
    ShellRig rig;
    bool ended = false;
    KorvaniApp app(rig.engine(), rig.model(), {false, [&] { ended = true; }});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);
    QPointer<QQuickWindow> watched = window;
    waitForItem(window, QStringLiteral("nav-home"));
    waitFor([&] { return window->isActive(); });

    // The window manager's close chord, as a person would press it.
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
    waitFor([&] { return ended; });
    // Its content was torn down with it.
    waitFor([&] { return watched.isNull(); });
    EXPECT_FALSE(app.windows().window());
}

TEST_F(ShellDesktop, ClosingTheWindowKeepsTheTrayAndReopensAFreshOne)
{
    ShellRig rig;
    bool ended = false;
    KorvaniApp app(rig.engine(), rig.model(), {true, [&] { ended = true; }});
    app.launch();
    QPointer<QQuickWindow> first = app.windows().window();
    waitForItem(first, QStringLiteral("nav-home"));
    waitFor([&] { return first->isActive(); });
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
    waitFor([&] { return first.isNull(); });
    EXPECT_FALSE(ended);

    // "Settings…" from elsewhere: the page is written, then the window opens.
    rig.model().setProperty("page", QStringLiteral("settings"));
    app.delegate().showMain();
    QQuickWindow *second = app.windows().window();
    ASSERT_TRUE(second);
    waitForItem(second, QStringLiteral("nav-settings"));
    EXPECT_EQ(rig.model().property("page").toString(), "settings");
}

} // namespace
