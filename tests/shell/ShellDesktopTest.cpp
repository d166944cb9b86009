// The application as a person meets it, on a real X display with a window
// manager: pointer clicks (xdotool) on the sidebar, the tray icon and the
// tray panel; with no tray host, closing the window ends the program.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "platform/AppControl.h"
#include "platform/KeyboardFocus.h"
#include "shell/AppDelegate.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"
#include "shell/StatusIconEngine.h"
#include "shell/TrayIcon.h"

#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <xcb/xcb.h>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

class ShellDesktop : public DesktopTest
{
};

// A tray host along an edge of the screen (the top unless told), with
// trayer's further options; it ends with the test, also when the test is
// killed. False when trayer is not installed; a host that never offers a tray
// fails the test. The host of an earlier test must have gone first, or its
// tray would be taken for this one's.
bool startTrayHost(QProcess &trayer, const QString &edge = QStringLiteral("top"), const QStringList &options = {})
{
    EXPECT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }))
            << "the tray host of an earlier test never went away";
    trayer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    trayer.start(QStringLiteral("trayer"), QStringList{QStringLiteral("--edge"), edge, QStringLiteral("--align"),
                                                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                                                       QStringLiteral("pixel"), QStringLiteral("--width"),
                                                       QStringLiteral("120"), QStringLiteral("--height"),
                                                       QStringLiteral("32")}
                                               + options);
    if (!trayer.waitForStarted(int(waitBound.count() * 1000)))
        return false;
    EXPECT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
            << "the tray host never offered a tray";
    return true;
}

// The place of the tray host's own window on the screen; empty until it has
// one.
QRect trayHostPlace(const QProcess &trayer)
{
    QProcess search;
    // trayer's own window is the "panel" one; its other windows are hidden.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                  QString::number(trayer.processId()), QStringLiteral("--classname"), QStringLiteral("^panel$"),
                  QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QStringLiteral("%1")});
    if (!waitForEnd(search))
        return {};
    QMap<QString, int> values;
    for (const QString &line : QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n')))
        values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

// The model puts the windows away on a start as the program does (the
// desktop's windows, the tray icon if there is one), on the rig's clock.
ModelRig::Options realWindows()
{
    ModelRig::Options options;
    options.makeAppControl = [] { return makeSystemAppControl(&TrayIcon::shown); };
    return options;
}

QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!waitForEnd(process))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's state as the window manager keeps it ("Normal", "Iconic";
// empty once withdrawn), and whether its window list holds it.
QString wmState(QWindow *window)
{
    const QString text = output(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                          QStringLiteral("WM_STATE")});
    const qsizetype at = text.indexOf(QStringLiteral("window state: "));
    return at < 0 ? QString() : text.mid(at + 14).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool listedByWindowManager(QWindow *window)
{
    const QString text = output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    const QString id = QStringLiteral("0x") + QString::number(window->winId(), 16);
    const QStringList ids = text.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return std::any_of(ids.begin(), ids.end(), [&](const QString &listed) { return listed.trimmed() == id; });
}

// Korvani on the rig, its window open on Home.
struct Launched
{
    KorvaniApp app;
    QQuickWindow *window = nullptr;

    Launched(ShellRig &rig, bool tray) : app(rig.engine(), rig.model(), {tray, [] {}})
    {
        app.launch();
        window = app.windows().window();
        if (window)
            waitForItem(window, QStringLiteral("nav-home"));
    }
};

// Presses Start in the window and lets the hide-on-start delay pass. The
// launch brings the window forward a moment later; that comes first.
void startAndWaitOutTheHide(ShellRig &rig, QQuickWindow *window)
{
    bool launchDone = false;
    QTimer::singleShot(AppDelegate::showDelayMs, [&] { launchDone = true; });
    ASSERT_TRUE(waitFor([&] { return launchDone && window->isActive(); }));
    // xdotool's synced move waits long for a pointer that is already there,
    // as it is after the previous test's click.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    click(waitForItem(window, QStringLiteral("startStop")));
    ASSERT_TRUE(waitFor([&] { return rig.model().running(); }));
    rig.settle();
    rig.rig().time.advanceMs(AppModel::hideOnStartMs);
    rig.settle();
}

TEST_F(ShellDesktop, APersonVisitsEveryPagePresentsFromTheTrayAndQuits)
{
    QProcess trayer;
    if (!startTrayHost(trayer))
        GTEST_SKIP() << "trayer is not installed: no tray host to test with";

    ShellRig rig;
    bool ended = false;
    KorvaniApp app(rig.engine(), rig.model(), {true, [&] { ended = true; }, {}, {}, &keyboardFocusIn});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);

    for (const QString &page : rig.model().property("pages").toStringList()) {
        click(waitForItem(window, QStringLiteral("nav-") + page));
        ASSERT_TRUE(waitFor([&] { return rig.model().property("page").toString() == page; }));
        EXPECT_EQ(rig.model().property("page").toString(), page);
    }

    // The menu commands' chords, pressed in the window.
    const std::pair<const char *, const char *> chords[] = {
        {"ctrl+2", "gestures"}, {"ctrl+1", "practice"}, {"ctrl+comma", "settings"}};
    for (const auto &[keys, page] : chords) {
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)}), 0);
        ASSERT_TRUE(waitFor([&] { return rig.model().property("page").toString() == QLatin1String(page); }));
    }

    ASSERT_TRUE(app.tray());
    ASSERT_TRUE(waitFor([&] { return app.tray()->geometry().isValid(); }));
    clickAt(app.tray()->geometry().center());
    ASSERT_TRUE(waitFor([&] { return app.tray()->panel() && app.tray()->panel()->isExposed(); }));
    QQuickWindow *panel = app.tray()->panel();

    click(waitForItem(panel, QStringLiteral("panelStartStop")));
    ASSERT_TRUE(waitFor([&] { return rig.model().running(); }));
    click(waitForItem(panel, QStringLiteral("panelPause")));
    ASSERT_TRUE(waitFor([&] { return rig.model().paused(); }));
    click(waitForItem(panel, QStringLiteral("panelStartStop")));
    ASSERT_TRUE(waitFor([&] { return !rig.model().running(); }));

    click(waitForItem(panel, QStringLiteral("quit")));
    ASSERT_TRUE(waitFor([&] { return ended; }));
    EXPECT_FALSE(rig.model().running());

    trayer.kill();
    trayer.waitForFinished(-1);
}

// The icon's ink comes from the tray it sits in: light on a dark tray, dark
// on a light one, whatever the desktop's appearance says.
TEST_F(ShellDesktop, TheTrayIconTakesItsInkFromTheTraysOwnColour)
{
    const struct
    {
        const char *tint;
        bool lightInk;
    } trays[] = {{"0x202020", true}, {"0xeeeeee", false}};
    for (const auto &t : trays) {
        SCOPED_TRACE(t.tint);
        QProcess trayer;
        if (!startTrayHost(trayer, QStringLiteral("top"),
                           {QStringLiteral("--transparent"), QStringLiteral("true"), QStringLiteral("--alpha"),
                            QStringLiteral("0"), QStringLiteral("--tint"), QLatin1String(t.tint)}))
            GTEST_SKIP() << "trayer is not installed: no tray host to test with";

        ShellRig rig;
        TrayIcon tray(rig.engine(), rig.model(), QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")));
        ASSERT_TRUE(waitFor([&] { return tray.geometry().isValid(); }));
        const auto inkIsLight = [&] { return StatusIconEngine::inkFor(tray.panelColor()).lightness() > 128; };
        ASSERT_TRUE(waitFor([&] { return inkIsLight() == t.lightInk; }));
        EXPECT_EQ(inkIsLight(), t.lightInk);

        trayer.kill();
        trayer.waitForFinished(-1);
    }
}

// Opened from a tray along the bottom or the top edge, the panel lies wholly
// beside the icon, the first time too, when its content has not been laid
// out before.
TEST_F(ShellDesktop, TheTrayPanelOpensClearOfItsIcon)
{
    for (const char *edge : {"bottom", "top"}) {
        SCOPED_TRACE(edge);
        QProcess trayer;
        if (!startTrayHost(trayer, QLatin1String(edge)))
            GTEST_SKIP() << "trayer is not installed: no tray host to test with";

        ShellRig rig;
        TrayIcon tray(rig.engine(), rig.model(), QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")));
        // The icon has a place only once it is in the tray.
        ASSERT_TRUE(waitFor([&] { return tray.geometry().isValid(); }));
        const QRect host = trayHostPlace(trayer);
        EXPECT_TRUE(host.contains(tray.geometry()))
                << "icon at " << tray.geometry().x() << "," << tray.geometry().y() << ", tray host at " << host.x()
                << "," << host.y() << " " << host.width() << "x" << host.height();
        tray.togglePanel();
        QQuickWindow *panel = tray.panel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(waitFor([&] { return panel->isExposed(); }));
        ASSERT_TRUE(waitForFrame(panel));
        ASSERT_TRUE(waitForFrame(panel));
        const QRect icon = tray.geometry();
        const QRect drawn = panel->frameGeometry();
        EXPECT_FALSE(drawn.intersects(icon)) << "panel " << drawn.y() << "-" << drawn.bottom() << ", icon "
                                             << icon.y() << "-" << icon.bottom();
        if (QLatin1String(edge) == QLatin1String("bottom"))
            EXPECT_LT(drawn.bottom(), icon.top());
        else
            EXPECT_GT(drawn.top(), icon.bottom());
        panel->hide();
        trayer.kill();
        trayer.waitForFinished(-1);
    }
}

// The panel goes away when the focus goes to another window, but not when
// only Qt believes the focus left: on a busy desktop the window manager hands
// it back after Qt has stopped waiting for it. Here Qt alone is told the
// focus left, by a FocusOut that the server never made.
TEST_F(ShellDesktop, TheTrayPanelClosesWhenTheFocusLeavesItAndOnlyThen)
{
    QProcess trayer;
    if (!startTrayHost(trayer))
        GTEST_SKIP() << "trayer is not installed: no tray host to test with";
    ShellRig rig;
    TrayIcon tray(rig.engine(), rig.model(), QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")),
                  &keyboardFocusIn);
    ASSERT_TRUE(waitFor([&] { return tray.geometry().isValid(); }));
    const auto open = [&] {
        if (tray.panel() && tray.panel()->isVisible())
            tray.togglePanel();
        tray.togglePanel();
        QQuickWindow *panel = tray.panel();
        EXPECT_TRUE(panel && waitFor([&] { return panel->isExposed() && panel->isActive(); }))
                << "the panel never had the focus";
        return panel;
    };

    QQuickWindow *panel = open();
    ASSERT_TRUE(panel);
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_focus_out_event_t focusOut{};
    focusOut.response_type = XCB_FOCUS_OUT;
    focusOut.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusOut.event = xcb_window_t(panel->winId());
    focusOut.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(x11->connection(), false, focusOut.event, XCB_EVENT_MASK_FOCUS_CHANGE,
                   reinterpret_cast<const char *>(&focusOut));
    xcb_flush(x11->connection());
    ASSERT_TRUE(waitFor([&] { return !panel->isActive(); })) << "Qt never thought the focus had left";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(waitForFrame(panel));

    // A person clicks another window: whether Qt had already given the
    // panel's focus up too early or not, the panel goes.
    QWindow elsewhere;
    elsewhere.resize(200, 200);
    elsewhere.show();
    ASSERT_TRUE(waitFor([&] { return elsewhere.isExposed(); }));
    const auto focusElsewhere = [&] {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(elsewhere.winId())});
    };
    ASSERT_EQ(focusElsewhere(), 0);
    EXPECT_TRUE(waitFor([&] { return !panel->isVisible(); }))
        << "the panel stayed after the focus left it, once Qt had reported it lost early";

    panel = open();
    ASSERT_TRUE(panel);
    ASSERT_EQ(focusElsewhere(), 0);
    EXPECT_TRUE(waitFor([&] { return !panel->isVisible(); })) << "the panel stayed after the focus left it";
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
    ASSERT_TRUE(waitFor([&] { return window->isActive(); }));

    // The window manager's close chord, as a person would press it.
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
    ASSERT_TRUE(waitFor([&] { return ended; }));
    // Its content was torn down with it.
    ASSERT_TRUE(waitFor([&] { return watched.isNull(); }));
    EXPECT_FALSE(app.windows().window());
}

TEST_F(ShellDesktop, WithoutATrayHostStartMinimisesTheWindowWhereItCanBeFound)
{
    ShellRig rig(realWindows());
    Launched korvani(rig, false);
    QQuickWindow *window = korvani.window;
    ASSERT_TRUE(window);

    startAndWaitOutTheHide(rig, window);
    ASSERT_TRUE(waitFor([&] { return wmState(window) != QLatin1String("Normal"); }));
    EXPECT_EQ(wmState(window), QLatin1String("Iconic"));
    EXPECT_TRUE(listedByWindowManager(window));

    // Brought back as a second launch or "Settings…" would.
    korvani.app.delegate().showMain();
    ASSERT_TRUE(waitFor([&] { return wmState(window) == QLatin1String("Normal") && window->isExposed(); }));
    rig.model().stop();
}

TEST_F(ShellDesktop, AFailedStartKeepsTheWindowWithItsMessage)
{
    ShellRig rig(realWindows());
    rig.rig().camera->openErrors[QStringLiteral("/dev/video0")] =
        CameraOpenError{CameraOpenError::Kind::failed, QStringLiteral("the device went away")};
    Launched korvani(rig, false);
    QQuickWindow *window = korvani.window;
    ASSERT_TRUE(window);

    startAndWaitOutTheHide(rig, window);
    EXPECT_FALSE(rig.model().running());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMinimized));
    QQuickItem *message = waitForItem(window, QStringLiteral("idleMessage"));
    EXPECT_TRUE(message->property("text").toString().contains(QStringLiteral("the device went away")));
    EXPECT_EQ(wmState(window), QLatin1String("Normal"));
}

TEST_F(ShellDesktop, WithATrayHostStartHidesTheWindow)
{
    QProcess trayer;
    if (!startTrayHost(trayer))
        GTEST_SKIP() << "trayer is not installed: no tray host to test with";
    ShellRig rig(realWindows());
    Launched korvani(rig, true);
    QQuickWindow *window = korvani.window;
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return korvani.app.tray()->geometry().isValid(); }));

    startAndWaitOutTheHide(rig, window);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(waitFor([&] { return !listedByWindowManager(window); }));
    rig.model().stop();
    trayer.kill();
    trayer.waitForFinished(-1);
}

TEST_F(ShellDesktop, ClosingTheWindowKeepsTheTrayAndReopensAFreshOne)
{
    QProcess trayer;
    if (!startTrayHost(trayer))
        GTEST_SKIP() << "trayer is not installed: no tray host to test with";
    ShellRig rig;
    bool ended = false;
    KorvaniApp app(rig.engine(), rig.model(), {true, [&] { ended = true; }});
    app.launch();
    QPointer<QQuickWindow> first = app.windows().window();
    waitForItem(first, QStringLiteral("nav-home"));
    ASSERT_TRUE(waitFor([&] { return first->isActive(); }));
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
    ASSERT_TRUE(waitFor([&] { return first.isNull(); }));
    EXPECT_FALSE(ended);

    // "Settings…" from elsewhere: the page is written, then the window opens.
    rig.model().setProperty("page", QStringLiteral("settings"));
    app.delegate().showMain();
    QQuickWindow *second = app.windows().window();
    ASSERT_TRUE(second);
    waitForItem(second, QStringLiteral("nav-settings"));
    EXPECT_EQ(rig.model().property("page").toString(), "settings");
    trayer.kill();
    trayer.waitForFinished(-1);
}

// The login race: the tray host starts after Korvani, and the icon docks in
// it. When the host goes away while the window is away (closed, or hidden by
// Start), the window comes back minimised: Korvani is never reachable only
// by launching it again. Without a host, closing the window ends Korvani.
TEST_F(ShellDesktop, ATrayHostThatComesLateGetsTheIconOneThatGoesBringsTheWindowBack)
{
    for (const bool presenting : {false, true}) {
        // Korvani starts first: the host of the earlier round or test has
        // gone.
        ASSERT_TRUE(waitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }))
                << "a tray host was already there";
        ShellRig rig(realWindows());
        bool ended = false;
        KorvaniApp app(rig.engine(), rig.model(), {true, [&] { ended = true; }});
        app.launch();
        QPointer<QQuickWindow> first = app.windows().window();
        ASSERT_TRUE(first);
        waitForItem(first, QStringLiteral("nav-home"));

        QProcess trayer;
        if (!startTrayHost(trayer))
            GTEST_SKIP() << "trayer is not installed: no tray host to test with";
        ASSERT_TRUE(waitFor([&] { return app.tray()->geometry().isValid(); }));

        if (presenting) {
            startAndWaitOutTheHide(rig, first);
            EXPECT_FALSE(first->isVisible());
        } else {
            // After the launch has brought the window forward, which would
            // open a closed one again.
            bool launchDone = false;
            QTimer::singleShot(AppDelegate::showDelayMs, [&] { launchDone = true; });
            ASSERT_TRUE(waitFor([&] { return launchDone && first->isActive(); }));
            ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
            ASSERT_TRUE(waitFor([&] { return first.isNull(); }));
        }
        EXPECT_FALSE(ended) << presenting;

        trayer.kill();
        trayer.waitForFinished(-1);
        ASSERT_TRUE(waitFor([&] {
            QQuickWindow *window = app.windows().window();
            return window && wmState(window) == QLatin1String("Iconic") && listedByWindowManager(window);
        }));
        EXPECT_EQ(rig.model().running(), presenting);
        rig.model().stop();

        // The tray is gone: closing the window now ends Korvani.
        app.delegate().showMain();
        ASSERT_TRUE(waitFor([&] { return app.windows().window()->isActive(); }));
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
        ASSERT_TRUE(waitFor([&] { return ended; }));
    }
}

// Logout (SIGTERM, SIGHUP), Ctrl+C in a terminal (SIGINT) and the X server
// going away all end a presentation as Stop does: it is counted and recorded.
TEST_F(ShellDesktop, ASignalOrALostDisplayRecordsThePresentationBeforeTheEnd)
{
    const struct
    {
        const char *what;
        int signal; // 0: the display is lost
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"lost display", 0}};
    for (const auto &c : cases) {
        ShellRig rig;
        bool ended = false;
        bool displayGone = false;
        std::optional<int> exitStatus;
        {
            KorvaniApp app(rig.engine(), rig.model(),
                           {false, [&] { ended = true; }, [&] { return displayGone; },
                            [&](int status) { exitStatus = status; }});
            app.launch();
            rig.present(false);
            rig.gestures(5);
            if (c.signal) {
                ::raise(c.signal);
                ASSERT_TRUE(waitFor([&] { return ended; }));
                EXPECT_TRUE(ended) << c.what;
            } else {
                displayGone = true;
                // What Qt says just before it ends the process.
                qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                EXPECT_EQ(exitStatus, 0) << c.what;
            }
        }
        EXPECT_FALSE(rig.model().running()) << c.what;
        ASSERT_EQ(Store::recents().size(), 1u) << c.what;
        EXPECT_EQ(Store::recents().front().gestures, 5) << c.what;
        EXPECT_EQ(Store::stats().goodSessions, 1) << c.what;
    }
}

} // namespace
