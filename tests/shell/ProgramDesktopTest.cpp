// The built program as the desktop runs it, each case on an X display of its
// own (Xvfb with openbox) and with folders of its own: how it ends, what it
// does with names that another program chose, and how it follows the
// desktop's light or dark preference.

#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRgb>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString clip = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
// What the program says when its teardown overran and the process was ended.
const QString forcedEnd = QStringLiteral("the process was ended by force");

// Polls until `done` holds, for at most `bound`: on a busy machine an X
// server or the program can take many seconds to come up.
bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds bound = waitBound)
{
    const QDeadlineTimer deadline(bound);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(80);
    }
    return true;
}

std::string missingTool()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xmessage"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return tool;
    }
    return {};
}

// An X server with a window manager, ended with the test. The server picks
// a free display number itself and writes it once it takes connections, so
// nothing here guesses from files whether it is ready; the window manager
// says when it manages windows. The server is asked to end, so that it
// removes its lock file and socket; one that had to be killed leaves them,
// and they are removed for it.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        // Ended by SIGTERM should the test itself die: the server then cleans up too.
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_serverPid = m_server.processId();
        QByteArray number;
        waitFor([&] {
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        });
        bool valid = false;
        m_number = number.trimmed().toInt(&valid);
        if (!valid || !number.endsWith('\n') || m_server.state() == QProcess::NotRunning) {
            m_number = -1;
            return;
        }
        name = QStringLiteral(":%1").arg(m_number);
        // Openbox claims the display before it listens for windows: a window
        // mapped in between is never managed. Its start command runs once it
        // manages windows.
        const QString started = m_state.filePath(QStringLiteral("started"));
        startChild(m_windowManager, QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(started)});
        ready = waitFor([&] {
            return QFileInfo::exists(started) || m_windowManager.state() == QProcess::NotRunning;
        }) && QFileInfo::exists(started);
    }
    ~OwnDisplay()
    {
        for (QProcess *p : {&m_windowManager, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10'000)) {
                p->kill();
                p->waitForFinished();
            }
        }
        removeLeftovers();
    }

    // What a failure message needs to tell a display that never came or a
    // window that never showed from one another.
    std::string describe()
    {
        QString text = QStringLiteral("display %1: server %2 (%3), window manager %4 (%5)\n")
                           .arg(name.isEmpty() ? QStringLiteral("none") : name,
                                m_server.state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("running"),
                                QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed().right(400),
                                m_windowManager.state() == QProcess::NotRunning ? QStringLiteral("ended")
                                                                                : QStringLiteral("running"),
                                QString::fromLocal8Bit(m_windowManager.readAll()).trimmed().right(400));
        if (!name.isEmpty()) {
            QProcess tree;
            tree.setProcessEnvironment(environment());
            tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
            tree.waitForFinished();
            text += QString::fromLocal8Bit(tree.readAll()).left(4000);
        }
        return text.toStdString();
    }

    // The X server goes away, as when it crashes.
    void kill()
    {
        m_server.kill();
        m_server.waitForFinished();
        removeLeftovers();
    }

    struct Result
    {
        int exitCode = -1;
        QString output;
    };
    // xdotool with these arguments on this display.
    Result run(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
    }
    bool hasWindow(const QString &title) const
    {
        return run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^%1$").arg(title)})
                   .exitCode
            == 0;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name);
        return env;
    }
    void startChild(QProcess &process, const QString &program, const QStringList &arguments,
                    int endWithTest = SIGKILL) const
    {
        process.setProcessEnvironment(environment());
        process.setChildProcessModifier([endWithTest] { ::prctl(PR_SET_PDEATHSIG, endWithTest); });
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
    }

    QString name;
    bool ready = false;

private:
    static QString socketOf(int number) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(number); }
    static QString lockOf(int number) { return QStringLiteral("/tmp/.X%1-lock").arg(number); }

    // What this display's server left when it no longer runs: its lock
    // names it, and the socket beside it is its own.
    void removeLeftovers()
    {
        if (m_server.state() != QProcess::NotRunning || m_number < 0)
            return;
        QFile lock(lockOf(m_number));
        if (!lock.open(QIODevice::ReadOnly) || lock.read(64).trimmed().toLongLong() != m_serverPid)
            return;
        lock.close();
        QFile::remove(socketOf(m_number));
        lock.remove();
    }

    QTemporaryDir m_state;
    int m_number = -1;
    qint64 m_serverPid = 0;
    QProcess m_server;
    QProcess m_windowManager;
};

// Korvani with a home, runtime and temporary folder of its own, consented as
// a demo machine, watching the recorded clip instead of a camera.
class Program
{
public:
    explicit Program(const OwnDisplay &display, QString camera = clip) : m_display(display), m_clip(std::move(camera))
    {
        QDir(m_root.path()).mkpath(QStringLiteral("config/Korvani"));
        QDir(m_root.path()).mkpath(QStringLiteral("run"));
        QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(record(QStringLiteral("Korvani.conf")));
        conf.open(QIODevice::WriteOnly);
        conf.write("[General]\nKorvaniDemoConsent=true\n");
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Runs it on this session bus instead of the test's.
    void useBus(const QString &address) { m_bus = address; }
    QString record(const QString &name) const { return m_root.filePath(QStringLiteral("config/Korvani/") + name); }

    bool start()
    {
        QProcessEnvironment env = m_display.environment();
        env.insert(QStringLiteral("HOME"), m_root.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TMPDIR"), m_root.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("KORVANI_CAMERA_CLIP"), m_clip);
        if (!m_bus.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(QStringLiteral(KORVANI_PROGRAM), {});
        if (waitFor([&] { return m_display.hasWindow(QStringLiteral("Korvani")) || !running(); }) && running())
            return true;
        output += QString::fromLocal8Bit(m_process.readAll());
        if (m_process.error() == QProcess::FailedToStart)
            output += m_process.errorString();
        return false;
    }
    // The global chord Start/Stop, as the presenter presses it.
    bool toggle(bool presenting)
    {
        m_display.run({QStringLiteral("key"), QStringLiteral("alt+shift+g")});
        return waitFor([&] { return m_display.hasWindow(QStringLiteral("Korvani overlay")) == presenting; });
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Whether the program holds this file open now (its camera reading the clip).
    bool holdsOpen(const QString &path) const
    {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(m_process.processId()));
        const QString target = QFileInfo(path).canonicalFilePath();
        const QStringList entries = descriptors.entryList(QDir::Files | QDir::System);
        return std::any_of(entries.begin(), entries.end(), [&](const QString &entry) {
            return QFile::symLinkTarget(descriptors.filePath(entry)) == target;
        });
    }
    void signal(int number) const { ::kill(pid_t(m_process.processId()), number); }
    // Its exit status, or -1 when it did not exit normally (a crash, an
    // abort) or is still running; the output is kept for the failure message.
    int ended()
    {
        waitFor([&] { return !running(); });
        output += QString::fromLocal8Bit(m_process.readAll());
        return !running() && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    QString output;

private:
    const OwnDisplay &m_display;
    QString m_clip;
    QString m_bus;
    QTemporaryDir m_root;
    QProcess m_process;
};

// A session bus of the case's own, ended with it.
class OwnBus
{
public:
    OwnBus()
    {
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray output;
        waitFor([&] {
            output += m_daemon.readAllStandardOutput();
            return output.contains('\n') || m_daemon.state() == QProcess::NotRunning;
        });
        address = QString::fromLocal8Bit(output).trimmed();
    }
    ~OwnBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    QString address;

private:
    QProcess m_daemon;
};

// The desktop portal, a program of its own on that bus: it starts with a
// preference and announces each new one.
class Portal
{
public:
    Portal(const OwnBus &bus, uint scheme)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(QStringLiteral(PORTAL_STAND_IN), {QString::number(scheme)});
        QByteArray output;
        ready = waitFor([&] {
            output += m_process.readAllStandardOutput();
            return output.contains("ready\n") || m_process.state() == QProcess::NotRunning;
        }) && output.contains("ready\n");
    }
    ~Portal()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    void announce(uint scheme) { m_process.write(QByteArray::number(scheme) + '\n'); }

    bool ready = false;

private:
    QProcess m_process;
};

// How light the window's page is, as the screen shows it: the mean grey (0
// to 255) of a small patch of its background under the content; absent when
// the window or the screen cannot be read.
std::optional<int> windowLightness(const OwnDisplay &display)
{
    const QString window =
        display.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Korvani$")})
            .output.section(u'\n', 0, 0);
    if (window.isEmpty())
        return std::nullopt;
    QMap<QString, int> geometry;
    for (const QString &line :
         display.run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).output.split(u'\n'))
        geometry.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    if (geometry.value(QStringLiteral("WIDTH")) < 200 || geometry.value(QStringLiteral("HEIGHT")) < 200)
        return std::nullopt;
    const int x = geometry.value(QStringLiteral("X")) + geometry.value(QStringLiteral("WIDTH")) * 2 / 3;
    // Below the page's content, above the screen's lower edge (the window
    // may reach past it).
    const int y = geometry.value(QStringLiteral("Y")) + std::min(geometry.value(QStringLiteral("HEIGHT")) - 24, 620);
    constexpr int side = 8;

    xcb_connection_t *x11 = xcb_connect(display.name.toLocal8Bit().constData(), nullptr);
    std::optional<int> lightness;
    if (!xcb_connection_has_error(x11)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            x11, xcb_get_image(x11, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), side, side, ~0u), nullptr);
        if (image && xcb_get_image_data_length(image) >= side * side * 4) {
            const uint8_t *pixels = xcb_get_image_data(image);
            int sum = 0;
            for (int i = 0; i < side * side; ++i)
                sum += qGray(qRgb(pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]));
            lightness = sum / (side * side);
        }
        std::free(image);
    }
    xcb_disconnect(x11);
    return lightness;
}

class ProgramDesktop : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string tool = missingTool(); !tool.empty())
            GTEST_SKIP() << tool << " is missing: desktop test skipped";
        if (!QFileInfo::exists(clip))
            GTEST_SKIP() << "opencv-doc's clip is missing: desktop test skipped";
    }
};

TEST_F(ProgramDesktop, ASignalOrALostDisplayEndsAPresentationCleanlyWithStatusZero)
{
    const struct
    {
        const char *what;
        int signal; // 0: the X server goes away
    } cases[] = {
        {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT},      {"SIGHUP", SIGHUP},
        {"lost display", 0},  {"lost display again", 0}, {"lost display a third time", 0},
    };
    for (const auto &c : cases) {
        OwnDisplay display;
        ASSERT_TRUE(display.ready) << c.what << "\n" << display.describe();
        Program korvani(display);
        ASSERT_TRUE(korvani.start()) << c.what << "\n" << korvani.output.toStdString() << display.describe();
        ASSERT_TRUE(korvani.toggle(true)) << c.what << ": it did not start presenting";
        // The quit comes while the camera's threads run.
        ASSERT_TRUE(waitFor([&] { return korvani.holdsOpen(clip); })) << c.what << ": the camera never opened its clip";
        if (c.signal)
            korvani.signal(c.signal);
        else
            display.kill();
        // How long the teardown takes is the machine's: a hand being analysed
        // as the quit comes is finished first, and under the sanitizers on a
        // busy machine that alone can outlast the limit. A forced end still
        // ends with status 0, so only what does not depend on the clock is
        // asserted here.
        EXPECT_EQ(korvani.ended(), 0) << c.what << "\n" << korvani.output.toStdString();
        EXPECT_FALSE(korvani.output.contains(QStringLiteral("terminate"))) << c.what << korvani.output.toStdString();
    }
}

// A camera whose open never returns (here a clip that is a FIFO nobody
// writes) keeps a thread of Korvani's for good; quitting still ends the
// process with status 0, and says that it was ended by force.
TEST_F(ProgramDesktop, ACameraThatNeverOpensDoesNotKeepTheProcessFromEnding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("camera.avi"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        const char *what;
        int signal; // 0: File › Quit in the window
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"File > Quit", 0}};
    for (const auto &c : cases) {
        OwnDisplay display;
        ASSERT_TRUE(display.ready) << c.what << "\n" << display.describe();
        Program korvani(display, fifo);
        ASSERT_TRUE(korvani.start()) << c.what << "\n" << korvani.output.toStdString() << display.describe();
        // Start from the window in front, which then goes to the task bar.
        display.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("^Korvani$"), QStringLiteral("windowactivate"), QStringLiteral("--sync")});
        display.run({QStringLiteral("key"), QStringLiteral("alt+shift+g")});
        // The camera's thread opens the clip. A writer that never writes lets
        // that open return only once the thread is in it, and keeps the
        // thread's reading of the clip's header waiting for good.
        int writer = -1;
        ASSERT_TRUE(waitFor([&] {
            writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        })) << c.what << ": the camera never opened its clip";
        const auto closeWriter = qScopeGuard([writer] { ::close(writer); });
        // Brought back before Start has put it away, the window would be put
        // away again under the key that quits.
        ASSERT_TRUE(waitFor([&] { return !display.hasWindow(QStringLiteral("Korvani")); }))
            << c.what << ": Start left the window in front\n" << display.describe();
        if (c.signal) {
            korvani.signal(c.signal);
        } else {
            // Qt keeps a hidden window of the same name beside the minimised one.
            const QStringList windows =
                display.run({QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^korvani$")})
                    .output.split(u'\n');
            for (const QString &window : windows) {
                if (display.run({QStringLiteral("getwindowname"), window}).output == QStringLiteral("Korvani"))
                    display.run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            }
            display.run({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        }
        EXPECT_EQ(korvani.ended(), 0) << c.what << "\n" << korvani.output.toStdString();
        EXPECT_TRUE(korvani.output.contains(forcedEnd)) << c.what << "\n" << korvani.output.toStdString();
    }
}

TEST_F(ProgramDesktop, AWindowClassWithMarkupStaysTextAndSendsNothingOverTheNetwork)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            ++requests;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString hostile = QStringLiteral("<img src=\"http://127.0.0.1:%1/p.png\">").arg(listener.serverPort());

    OwnDisplay display;
    ASSERT_TRUE(display.ready) << display.describe();
    Program korvani(display);
    // A session recorded by an earlier launch, under that name.
    {
        QFile recents(korvani.record(QStringLiteral("recents.json")));
        ASSERT_TRUE(recents.open(QIODevice::WriteOnly));
        QJsonObject earlier{{QStringLiteral("id"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")},
                            {QStringLiteral("app"), hostile},
                            {QStringLiteral("startedAt"), 819000000.0},
                            {QStringLiteral("duration"), 60.0},
                            {QStringLiteral("gestures"), 5}};
        recents.write(QJsonDocument(QJsonArray{earlier}).toJson());
    }

    // A window of another program whose class is that text, in front.
    QProcess other;
    display.startChild(other, QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("other"),
                                                          QStringLiteral("slides")});
    ASSERT_TRUE(waitFor([&] { return display.hasWindow(QStringLiteral("other")); }))
        << "xmessage " << (other.state() == QProcess::NotRunning ? "ended: " : "runs: ")
        << QString::fromLocal8Bit(other.readAll()).toStdString() << "\n"
        << display.describe();
    const QString window =
        display.run({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^other$")}).output.section(u'\n', 0, 0);
    ASSERT_EQ(display.run({QStringLiteral("set_window"), QStringLiteral("--class"), hostile, window}).exitCode, 0);

    ASSERT_TRUE(korvani.start()) << korvani.output.toStdString() << display.describe();
    display.run({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(korvani.toggle(true));
    // The window shows the presentation's readouts a moment; a fetch would
    // reach the listener meanwhile.
    display.run({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Korvani$"),
                 QStringLiteral("windowactivate")});
    waitFor([&] { return requests > 0; }, std::chrono::seconds(2));
    ASSERT_TRUE(korvani.toggle(false));
    korvani.signal(SIGTERM);
    EXPECT_EQ(korvani.ended(), 0) << korvani.output.toStdString();

    // The next launch reads the name back from the records.
    ASSERT_TRUE(korvani.start()) << korvani.output.toStdString() << display.describe();
    waitFor([&] { return requests > 0; }, std::chrono::seconds(2));
    korvani.signal(SIGTERM);
    korvani.ended();

    EXPECT_EQ(requests, 0) << "Korvani fetched the image a window class named";
    QFile recents(korvani.record(QStringLiteral("recents.json")));
    ASSERT_TRUE(recents.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument stored = QJsonDocument::fromJson(recents.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_TRUE(stored.isArray());
    ASSERT_FALSE(stored.array().isEmpty());
    EXPECT_EQ(stored.array().first().toObject().value(QStringLiteral("app")).toString(), hostile);
    other.kill();
    other.waitForFinished();
}

// The portal in another process tells the running program that the
// desktop turned light, then dark: the window follows each time.
TEST_F(ProgramDesktop, TheWindowTurnsLightAndDarkWithTheDesktopsPortal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is missing: desktop test skipped";
    OwnDisplay display;
    ASSERT_TRUE(display.ready) << display.describe();
    OwnBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon gave no bus";
    Portal portal(bus, 1);
    ASSERT_TRUE(portal.ready) << "the stand-in portal never owned its name";
    Program korvani(display);
    korvani.useBus(bus.address);
    ASSERT_TRUE(korvani.start()) << korvani.output.toStdString() << display.describe();

    std::optional<int> lightness;
    const auto turns = [&](bool dark) {
        return waitFor([&] {
            lightness = windowLightness(display);
            return lightness && (dark ? *lightness < 96 : *lightness > 160);
        });
    };
    EXPECT_TRUE(turns(true)) << "the window never showed dark at a start in the dark; grey " << lightness.value_or(-1);
    for (const bool dark : {false, true, false}) {
        portal.announce(dark ? 1 : 2);
        EXPECT_TRUE(turns(dark)) << "the window never turned " << (dark ? "dark" : "light") << " after the portal said so; grey "
                                 << lightness.value_or(-1);
    }
    korvani.signal(SIGTERM);
    EXPECT_EQ(korvani.ended(), 0) << korvani.output.toStdString();
}

} // namespace
