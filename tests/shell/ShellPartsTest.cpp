#include "design/Colors.h"
#include "shell/AppIconImages.h"
#include "shell/DesktopAppearance.h"
#include "shell/MenuTitles.h"
#include "shell/ProcessEnd.h"
#include "shell/RelaunchRule.h"
#include "shell/SingleInstance.h"
#include "shell/StatusIconEngine.h"
#include "shell/WindowFit.h"
#include "core/store/Store.h"
#include "core/store/StoredDefaults.h"
#include "support/FakeTime.h"

#include <QCoreApplication>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

TEST(MenuTitles, FollowThePresentingState)
{
    EXPECT_EQ(MenuTitles::toggle(false), "Start Korvani");
    EXPECT_EQ(MenuTitles::toggle(true), "Stop Korvani");
    EXPECT_EQ(MenuTitles::pause(false), "Pause Gestures");
    EXPECT_EQ(MenuTitles::pause(true), "Resume Gestures");
}

TEST(RelaunchRule, OnlyATerminalCopyInABundleWithoutOverridesRelaunches)
{
    const struct
    {
        bool terminal, stay, page;
        const char *suffix;
        bool relaunch;
    } cases[] = {
        {true, false, false, "app", true},
        {false, false, false, "app", false}, // started by the desktop
        {true, true, false, "app", false},   // KORVANI_STAY_IN_TERMINAL, any value
        {true, false, true, "app", false},   // a KorvaniPage default
        {true, false, false, "", false},     // a bare executable
        {true, false, false, "App", false},
    };
    for (const auto &c : cases) {
        const RelaunchRule rule{c.terminal, c.stay, c.page, QLatin1String(c.suffix)};
        EXPECT_EQ(rule.shouldRelaunch(), c.relaunch) << c.terminal << c.stay << c.page << c.suffix;
    }
    // An installed or built program never sits in an ".app" folder.
    EXPECT_FALSE(RelaunchRule::current().shouldRelaunch());
}

// The window in the free area of its screen, with openbox's frame (1, 20,
// 1, 5) unless told, and a menu bar of 26.
TEST(WindowFit, PagesTakeTheirSizeWhereTheAreaHoldsItElseWhatIsLeftNeverBelowTheLeast)
{
    const QMargins openbox(1, 20, 1, 5);
    const struct
    {
        const char *what;
        QRect area;
        QMargins frame;
        int menuBar;
        QRect window;
    } cases[] = {
        {"full HD: the whole size, centred", {0, 0, 1920, 1080}, openbox, 26, {370, 144, 1180, 806}},
        {"1366 × 768: as high as the area allows", {0, 0, 1366, 768}, openbox, 26, {93, 20, 1180, 743}},
        {"1024 × 700: smaller both ways", {0, 0, 1024, 700}, openbox, 26, {1, 20, 1022, 675}},
        {"just the whole size", {0, 0, 1180, 780}, {}, 0, {0, 0, 1180, 780}},
        {"a screen right of another, below a panel", {1920, 32, 1366, 736}, openbox, 26, {2013, 52, 1180, 711}},
        {"before the frame is known", {0, 0, 1366, 768}, WindowFit::frameGuess, 26, {93, 32, 1180, 736}},
        {"too small: the least, from the top left", {0, 0, 800, 600}, openbox, 26, {1, 20, 940, 666}},
        {"too small one way only", {0, 0, 1600, 600}, openbox, 26, {210, 20, 1180, 666}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((WindowFit{c.area, c.frame, c.menuBar}.geometry()), c.window);
    }
    // A window manager's nonsense overflows nothing: the pages keep their least.
    const int huge = std::numeric_limits<int>::max();
    EXPECT_EQ((WindowFit{{0, 0, 1366, 768}, {huge, huge, huge, huge}, 26}.geometry().size()), QSize(940, 666));
}

// Korvani.conf is read only when it is a plain file of sane size: a FIFO in
// its place would otherwise hold the start for ever.
TEST(StoredDefaults, AreReadOnlyFromAPlainSmallFile)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("Korvani"))));
    const QString conf = config.filePath(QStringLiteral("Korvani/Korvani.conf"));
    const QByteArray text = "[General]\nKorvaniPage=settings\nKorvaniDemoConsent=true\n";
    auto write = [&conf](const QByteArray &bytes) {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };

    write(text);
    StoredDefaults defaults = StoredDefaults::read();
    EXPECT_TRUE(defaults.demoConsent);
    EXPECT_EQ(defaults.page, QStringLiteral("settings"));
    EXPECT_TRUE(RelaunchRule::current().pageDefaultStored);

    write(text + QByteArray(StoredDefaults::maxBytes, '#'));
    defaults = StoredDefaults::read();
    EXPECT_FALSE(defaults.demoConsent) << "too large";
    EXPECT_EQ(defaults.page, std::nullopt);

    QFile::remove(conf);
    ASSERT_EQ(::mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    EXPECT_FALSE(RelaunchRule::current().pageDefaultStored);
    defaults = StoredDefaults::read();
    EXPECT_FALSE(defaults.demoConsent);
    EXPECT_EQ(defaults.page, std::nullopt);

    QFile::remove(conf);
    const QString outside = config.filePath(QStringLiteral("elsewhere.conf"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ASSERT_TRUE(QFile::link(outside, conf));
    EXPECT_FALSE(StoredDefaults::read().demoConsent) << "a link";

    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// Runs the event loop until `done` or a generous bound of events; no clock
// decides the outcome. Whether `done` came.
template<typename Done>
bool spinUntil(Done done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A private folder of the test's own for the socket, as socketPath() makes.
struct SocketFolder
{
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("korvani.socket")); }
};

// A listening socket at `path` made outside Qt; `uid` listens when given
// (the credentials a connecting peer sees are those of the listen call).
// Returns the listener's pid (a child), or 0 when this process listens on
// the returned descriptor in `fd`.
pid_t listenAt(const QString &path, std::optional<uid_t> uid, int *fd)
{
    const QByteArray encoded = QFile::encodeName(path);
    *fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, encoded.constData(), sizeof(address.sun_path) - 1);
    if (::bind(*fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        return -1;
    if (!uid)
        return 0;
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(*uid) != 0 || ::setuid(*uid) != 0 || ::listen(*fd, 16) != 0)
            ::_exit(1);
        ::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(*fd);
    *fd = -1;
    return byte == 'x' ? child : -1;
}

// A client socket connected to `path`, non-blocking; -1 when refused.
int connectTo(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, encoded.constData(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A later launch on a thread of its own, while this thread runs the first
// copy's event loop so that it can answer. `onPause` runs here, once, when
// the launch first waits on a copy that holds the lock; the launch goes on
// once it has run.
SingleInstance::Claim launchBeside(const QString &path, std::function<void()> onPause = {})
{
    std::atomic<bool> done = false;
    std::atomic<bool> paused = false;
    std::atomic<bool> acted = false;
    SingleInstance::Claim claim = SingleInstance::Claim::failed;
    std::thread launch([&] {
        FakeTime time;
        SingleInstance next(path, time);
        next.pause = [&](int) {
            paused = true;
            while (onPause && !acted)
                std::this_thread::yield();
        };
        claim = next.claim();
        done = true;
    });
    // The launch ends on its own within its waits for an answer.
    while (!done) {
        if (paused && onPause && !acted) {
            onPause();
            acted = true;
        }
        QCoreApplication::processEvents();
        std::this_thread::yield();
    }
    launch.join();
    return claim;
}

// The lock a running copy holds beside its socket.
struct HeldLock
{
    int fd;
    explicit HeldLock(const QString &socket)
        : fd(::open(QFile::encodeName(socket + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                    0600))
    {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~HeldLock() { release(); }
};

TEST(SingleInstance, ASecondLaunchAsksTheFirstToShowItsWindow)
{
    SocketFolder folder;
    FakeTime time;
    SingleInstance first(folder.path(), time);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::running);
    int shows = 0;
    QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shows; });

    for (int launch = 1; launch <= 2; ++launch) {
        EXPECT_EQ(launchBeside(folder.path()), SingleInstance::Claim::shown);
        EXPECT_EQ(shows, launch) << "shown before the launch was told so";
    }
    spinUntil([&] { return first.openClients() == 0; });
    EXPECT_EQ(first.openClients(), 0) << "each caller is closed after its line";
}

TEST(SingleInstance, WhateverIsLeftInThePrivateFolderIsTakenOver)
{
    const struct
    {
        const char *what;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"a socket that nobody listens on, as a killed copy leaves it",
         [](const QString &path) {
             int fd = -1;
             listenAt(path, std::nullopt, &fd);
             ::close(fd);
         }},
        {"a plain file",
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write("stale");
         }},
        {"a link to a file elsewhere", [](const QString &path) { QFile::link(QStringLiteral("/etc/hostname"), path); }},
    };
    for (const auto &c : cases) {
        SocketFolder folder;
        FakeTime time;
        c.make(folder.path());
        ASSERT_TRUE(QFileInfo(folder.path()).exists() || QFileInfo(folder.path()).isSymLink()) << c.what;

        SingleInstance next(folder.path(), time);
        EXPECT_EQ(next.claim(), SingleInstance::Claim::running) << c.what << ": " << next.failure().toStdString();
        int shows = 0;
        QObject::connect(&next, &SingleInstance::showRequested, [&] { ++shows; });
        EXPECT_EQ(launchBeside(folder.path()), SingleInstance::Claim::shown) << c.what;
        EXPECT_EQ(shows, 1) << c.what;
    }
    // The link's target is untouched.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/etc/hostname")).isFile());
}

// Two launches at the same moment: the second must not take the first's
// place while the first has its lock but does not listen yet (or hangs).
// A copy that is quitting lets go of the lock: the launch then runs.
TEST(SingleInstance, ACopyHoldingTheLockIsNeverJoinedByASecond)
{
    SocketFolder folder;
    FakeTime time;
    HeldLock starting(folder.path());

    SingleInstance second(folder.path(), time);
    int waits = 0;
    second.pause = [&](int ms) { waits += ms; };
    EXPECT_EQ(second.claim(), SingleInstance::Claim::notResponding);
    EXPECT_EQ(second.failure(), SingleInstance::notRespondingText);
    EXPECT_GE(waits, SingleInstance::lockWaitMs) << "waited for the holder to listen or let go";
    EXPECT_FALSE(QFileInfo::exists(folder.path())) << "the second copy did not listen";

    // Once the holder is gone (it ended or died), the next launch runs, also
    // one that was already waiting for it.
    SingleInstance waiting(folder.path(), time);
    waiting.pause = [&](int) { starting.release(); };
    EXPECT_EQ(waiting.claim(), SingleInstance::Claim::running) << waiting.failure().toStdString();
}

// A copy that holds the lock and listens but never reads is stuck: the
// launch says so instead of ending as if a window had come. A listener
// without the lock is no running copy, and its place is taken.
TEST(SingleInstance, AListenerThatNeverReadsIsNoAnswer)
{
    for (const bool locked : {true, false}) {
        SocketFolder folder;
        FakeTime time;
        int fd = -1;
        ASSERT_EQ(listenAt(folder.path(), std::nullopt, &fd), 0);
        ASSERT_EQ(::listen(fd, 16), 0);
        std::optional<HeldLock> lock;
        if (locked)
            lock.emplace(folder.path());

        SingleInstance launch(folder.path(), time);
        launch.pause = [](int) {};
        EXPECT_EQ(launch.claim(), locked ? SingleInstance::Claim::notResponding : SingleInstance::Claim::running)
            << locked << ": " << launch.failure().toStdString();
        ::close(fd);
    }
}

TEST(SingleInstance, AListenerOfAnotherUserIsNoCopyOfOurs)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    SocketFolder folder;
    // The folder is open to the other user for this test only.
    ::chmod(QFile::encodeName(folder.dir.path()).constData(), 0777);
    int fd = -1;
    const pid_t squatter = listenAt(folder.path(), uid_t(65534), &fd);
    ASSERT_GT(squatter, 0);

    FakeTime time;
    SingleInstance copy(folder.path(), time);
    EXPECT_EQ(copy.claim(), SingleInstance::Claim::running) << copy.failure().toStdString();
    ::kill(squatter, SIGKILL);
    ::waitpid(squatter, nullptr, 0);

    // And the other way round: a caller of another user asks in vain.
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    int shows = 0;
    QObject::connect(&copy, &SingleInstance::showRequested, [&] { ++shows; });
    const pid_t caller = ::fork();
    if (caller == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int client = connectTo(folder.path());
        ::_exit(client >= 0 && ::write(client, "show\n", 5) == 5 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(caller, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user reached the socket";
    EXPECT_EQ(launchBeside(folder.path()), SingleInstance::Claim::shown);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shows, 1) << "only our own caller was heard";
}

// Callers that connect and say nothing fill every place; a real launch still
// gets its answer at once, without waiting for any of them to be cut off.
TEST(SingleInstance, AFloodOfIdleOrEndlessCallersIsCutOffAndARealCallStillGetsThrough)
{
    SocketFolder folder;
    FakeTime time;
    SingleInstance copy(folder.path(), time);
    ASSERT_EQ(copy.claim(), SingleInstance::Claim::running);
    int shows = 0;
    QObject::connect(&copy, &SingleInstance::showRequested, [&] { ++shows; });

    // A stream without a newline: it is cut off after a few bytes, so its
    // writes fail instead of piling up in the listener.
    const int endless = connectTo(folder.path());
    ASSERT_GE(endless, 0);
    const QByteArray chunk(4096, 'x');
    bool cutOff = false;
    for (int i = 0; i < 4000 && !cutOff; ++i) {
        if (::send(endless, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
            cutOff = true;
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(cutOff) << "the listener kept reading a stream without a line";
    ::close(endless);

    for (const int callers : {SingleInstance::maxClients, 2000}) {
        std::vector<int> idle;
        for (int i = 0; i < callers; ++i) {
            if (const int fd = connectTo(folder.path()); fd >= 0)
                idle.push_back(fd);
            if (i % 50 == 0)
                QCoreApplication::processEvents();
        }
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(copy.openClients(), SingleInstance::maxClients) << callers;

        const int before = shows;
        EXPECT_EQ(launchBeside(folder.path()), SingleInstance::Claim::shown) << callers;
        EXPECT_EQ(shows, before + 1) << callers;
        EXPECT_LE(copy.openClients(), SingleInstance::maxClients);
        for (const int fd : idle)
            ::close(fd);
        EXPECT_TRUE(spinUntil([&] { return copy.openClients() == 0; })) << "the callers were never closed";
    }
}

// At quit the copy stops listening first: a launch meanwhile waits for it to
// let go of the lock and then runs, and is never told a window came.
TEST(SingleInstance, AQuittingCopyStopsListeningFirst)
{
    SocketFolder folder;
    FakeTime time;
    auto quitting = std::make_unique<SingleInstance>(folder.path(), time);
    ASSERT_EQ(quitting->claim(), SingleInstance::Claim::running);
    int shows = 0;
    QObject::connect(quitting.get(), &SingleInstance::showRequested, [&] { ++shows; });
    const int caller = connectTo(folder.path());
    ASSERT_TRUE(spinUntil([&] { return quitting->openClients() == 1; })) << "the caller was never taken in";

    quitting->stopListening();
    EXPECT_EQ(quitting->openClients(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.path()));
    // The rest of the teardown ends with the process, which lets the lock go.
    EXPECT_EQ(launchBeside(folder.path(), [&] { quitting.reset(); }), SingleInstance::Claim::running);
    EXPECT_EQ(shows, 0);
    ::close(caller);
}

TEST(SingleInstance, TheSocketLivesInAFolderOnlyTheUserCanReach)
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    QTemporaryDir cache;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString own = cache.filePath(QStringLiteral("Korvani"));
    const auto setRuntime = [&](const QByteArray &mode) {
        ::chmod(QFile::encodeName(runtime.path()).constData(), mode.toUInt(nullptr, 8));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    };
    QString error;

    setRuntime("700");
    EXPECT_EQ(SingleInstance::socketPath(&error), runtime.filePath(QStringLiteral("korvani.socket")));

    // A runtime folder open to others is passed over for a private one of our
    // own in the cache folder; the shared temporary folder, where any user may
    // have made a folder of the name first, is never used.
    const QString squatted = temp.filePath(QStringLiteral("korvani-%1").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(squatted));
    if (::getuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
    setRuntime("777");
    EXPECT_EQ(SingleInstance::socketPath(&error), own + QStringLiteral("/korvani.socket")) << error.toStdString();
    EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther
                                              | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
              QFile::Permissions());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::socketPath(&error), own + QStringLiteral("/korvani.socket"));

    // Without $XDG_CACHE_HOME: ~/.cache, made if missing.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(SingleInstance::socketPath(&error), home.filePath(QStringLiteral(".cache/Korvani/korvani.socket")))
        << error.toStdString();
    qputenv("HOME", realHome);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    // Our folder's name taken by a link, a file or another user's folder: no
    // socket there.
    QDir(own).removeRecursively();
    QFile::link(runtime.path(), own);
    EXPECT_EQ(SingleInstance::socketPath(&error), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("symbolic link"))) << error.toStdString();
    QFile::remove(own);
    QFile file(own);
    file.open(QIODevice::WriteOnly);
    file.close();
    EXPECT_EQ(SingleInstance::socketPath(&error), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
    QFile::remove(own);
    if (::getuid() == 0) {
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance::socketPath(&error), QString());
        EXPECT_TRUE(error.contains(QStringLiteral("another user"))) << error.toStdString();
    }
    qunsetenv("TMPDIR");
    qunsetenv("XDG_CACHE_HOME");
}

// Runs `look` in a child process in which `folder` is an empty read-only
// file system: a tmpfs mounted there in a mount namespace of the child's own
// (root ignores permission bits, a read-only mount it does not). What `look`
// returns, one text a line; absent when no such folder can be made here.
std::optional<QStringList> inReadOnlyFolder(const QString &folder, const std::function<QStringList()> &look)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QByteArray path = QFile::encodeName(folder);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", path.constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
            ::_exit(2);
        const QByteArray answer = look().join(u'\n').toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char bytes[512];
    for (ssize_t got; child > 0 && (got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0;)
        answer.append(bytes, got);
    ::close(pipeEnds[0]);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(answer).split(u'\n');
}

// A home on a read-only file system, without $XDG_RUNTIME_DIR: the message
// names the folder that could not be made and why, not a later step that
// failed only because the folder was missing.
TEST(StartUpFailures, AFolderThatCannotBeMadeIsReportedWithItsOwnCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    const struct
    {
        const char *what;
        QString home;
        QString expected;
    } cases[] = {
        {"the cache folder in a read-only home", readOnly, readOnly + QStringLiteral("/.cache: Read-only file system")},
        {"a home that is missing on a read-only disk", readOnly + QStringLiteral("/gone"),
         readOnly + QStringLiteral("/gone: Read-only file system")},
    };
    const std::optional<QStringList> messages = inReadOnlyFolder(readOnly, [&] {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");
        QStringList found;
        for (const auto &c : cases) {
            qputenv("HOME", QFile::encodeName(c.home));
            QString error;
            found << (SingleInstance::socketPath(&error).isEmpty() ? error : QStringLiteral("a socket path"));
        }
        // The records' folder, and the lock beside the socket.
        Store::useFolderForTesting(readOnly + QStringLiteral("/config/Korvani"));
        found << Store::setSettings(KorvaniSettings()).failure.value_or(QStringLiteral("written"));
        Store::useFolderForTesting({});
        FakeTime time;
        SingleInstance instance(readOnly + QStringLiteral("/korvani.socket"), time);
        instance.pause = [](int) {};
        instance.claim();
        found << instance.failure();
        return found;
    });
    if (!messages)
        GTEST_SKIP() << "no read-only folder can be made here: a mount namespace of its own is not allowed";
    ASSERT_EQ(messages->size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messages->at(int(i)).toStdString(), cases[i].expected.toStdString()) << cases[i].what;
    EXPECT_EQ(messages->at(int(std::size(cases))).toStdString(),
              QStringLiteral("the folder %1/config/Korvani could not be made (%1/config: Read-only file system)")
                  .arg(readOnly)
                  .toStdString());
    EXPECT_EQ(messages->at(int(std::size(cases)) + 1).toStdString(),
              (readOnly + QStringLiteral("/korvani.socket.lock: Read-only file system")).toStdString());
}

TEST(ProcessEnd, TerminationSignalsEndTheProgramThroughTheEventLoop)
{
    int ends = 0;
    ProcessEnd ending({[&] { ++ends; }, [] { return false; }, {}});
    int expected = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::raise(signal);
        ++expected;
        // The handler only writes to the pipe; the end runs in the loop.
        EXPECT_EQ(ends, expected - 1) << signal;
        spinUntil([&] { return ends == expected; });
        EXPECT_EQ(ends, expected) << signal;
    }
}

// A signal whose handler runs while the instance goes, on another thread,
// writes into the self-pipe or nowhere: never into a file opened meanwhile
// (a record's temporary file), which may take the number of a closed end.
TEST(ProcessEnd, ASignalAsAnInstanceGoesWritesIntoNoOtherFile)
{
    void (*handler)(int) = nullptr;
    {
        ProcessEnd ending({[] {}, [] { return false; }, {}, {}});
        struct sigaction installed{};
        ::sigaction(SIGTERM, nullptr, &installed);
        handler = installed.sa_handler;
    }
    ASSERT_NE(handler, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("record.tmp")));

    // A closed reading end would end the test with SIGPIPE instead.
    const auto pipeSignal = ::signal(SIGPIPE, SIG_IGN);
    // The handler as a signal on another thread would run it, again and again.
    std::atomic<bool> stop = false;
    std::thread raiser([&] {
        while (!stop)
            handler(SIGTERM);
    });
    off_t written = 0;
    for (int i = 0; i < 20000 && written == 0; ++i) {
        { ProcessEnd ending({[] {}, [] { return false; }, {}, {}}); }
        const int files[] = {::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
                             ::open(path.constData(), O_RDWR | O_CLOEXEC)};
        for (const int file : files) {
            if (file >= 0)
                ::close(file);
        }
        struct stat info{};
        if (::stat(path.constData(), &info) == 0)
            written = info.st_size;
    }
    stop = true;
    raiser.join();
    ::signal(SIGPIPE, pipeSignal);
    EXPECT_EQ(written, 0) << "a signal wrote into a file opened as the instance went";
}

// The display going away: Qt warns, then ends the process with status 1
// while threads still run. What was recorded on the way decides.
TEST(ProcessEnd, ALostDisplayRecordsAndEndsWithStatusZeroBeforeAnythingIsTornDown)
{
    const struct
    {
        const char *what;
        bool broken;
        bool warnFirst;
        int status;
        char recorded;
    } cases[] = {
        {"Qt warns about the broken connection", true, true, 0, 'r'},
        {"the process exits without a warning", true, false, 0, 'r'},
        {"another failure with the display whole keeps its status", false, false, 1, 0},
    };
    for (const auto &c : cases) {
        int record[2];
        ASSERT_EQ(::pipe(record), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(record[0]);
            ProcessEnd ending({[] {}, [&] { return c.broken; }, [&] { ::write(record[1], "r", 1); }});
            if (c.warnFirst)
                qWarning("The X11 connection broke");
            std::exit(1);
        }
        ::close(record[1]);
        char byte = 0;
        ::read(record[0], &byte, 1);
        ::close(record[0]);
        int status = -1;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what;
        EXPECT_EQ(byte, c.recorded) << c.what;
    }
}

TEST(StatusIconEngine, DrawsAtTheSizeAskedInAnInkForThePanel)
{
    EXPECT_EQ(StatusIconEngine::inkFor(QColor(0x20, 0x20, 0x20)).lightness() > 128, true);
    EXPECT_EQ(StatusIconEngine::inkFor(QColor(0xEE, 0xEE, 0xEE)).lightness() < 128, true);

    for (const int side : {16, 22, 24, 48}) {
        const QIcon icon = StatusIconEngine::icon(RunState::on, QColor(0x20, 0x20, 0x20));
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        int light = 0, dark = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The lit badge is neither ink nor halo.
                if (c.alpha() > 200 && c.hsvSaturation() < 100)
                    (c.lightness() > 128 ? light : dark) += 1;
            }
        }
        // Mostly the light ink, with a thin dark halo.
        EXPECT_GT(light, side) << side;
        EXPECT_GT(light, dark) << side;
    }
}

// Presenting lights the laser dot in the signal colour, on a dark panel and
// on a light one; off and paused stay in the panel's ink.
TEST(StatusIconEngine, OnlyPresentingLightsTheDotInTheSignalColour)
{
    const auto signalPixels = [](RunState state, const QColor &panel) {
        const QImage image = StatusIconEngine::icon(state, panel).pixmap(22, 22).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool yellow = c.alpha() > 200 && c.hsvSaturation() > 150 && qAbs(c.hsvHue() - 45) < 15;
                count += yellow ? 1 : 0;
            }
        }
        return count;
    };
    for (const QColor &panel : {QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE)}) {
        SCOPED_TRACE(panel.name().toStdString());
        // At 22 pixels the dot is about three across.
        EXPECT_GE(signalPixels(RunState::on, panel), 4);
        EXPECT_EQ(signalPixels(RunState::off, panel), 0);
        EXPECT_EQ(signalPixels(RunState::paused, panel), 0);
    }
}

// Off, paused and presenting look different at every tray size, on a light
// panel and a dark one: enough pixels change clearly from one to the other
// for a person to see it at a glance.
TEST(StatusIconEngine, EveryRunStateLooksDifferentAtTraySizes)
{
    const auto shot = [](int side, const QColor &panel, RunState state) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(panel);
        QPainter painter(&image);
        StatusIconEngine::draw(painter, image.rect(), state, panel);
        return image;
    };
    const auto clearlyChanged = [](const QImage &a, const QImage &b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                count += std::max({qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())}) > 100;
            }
        }
        return count;
    };
    const std::pair<RunState, RunState> pairs[] = {
        {RunState::off, RunState::paused}, {RunState::off, RunState::on}, {RunState::paused, RunState::on}};
    for (const int side : {16, 22, 24}) {
        for (const QColor &panel : {QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE)}) {
            for (const auto &[a, b] : pairs) {
                // About a fifth of the mark's own height squared: a blob, not a speck.
                EXPECT_GE(clearlyChanged(shot(side, panel, a), shot(side, panel, b)), side * side / 25)
                    << side << " px on " << panel.name().toStdString() << ": " << int(a) << " vs " << int(b);
            }
        }
    }
}

// The tray's colour is read from the edges of the icon's place on the screen,
// which the mark leaves empty.
TEST(StatusIconEngine, ReadsThePanelFromTheEdgesOfTheIconsPlace)
{
    const auto shot = [](QSize size, const QColor &panel, RunState state) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(panel);
        QPainter painter(&image);
        StatusIconEngine::draw(painter, image.rect(), state, panel);
        return image;
    };
    const struct
    {
        QSize size;
        QColor panel;
    } cases[] = {
        {{22, 22}, QColor(0x20, 0x20, 0x20)},
        {{22, 22}, QColor(0xEE, 0xEE, 0xEE)},
        {{32, 24}, QColor(0x3A, 0x5F, 0xA0)},
        {{16, 16}, QColor(0xF6, 0xF5, 0xF1)},
    };
    for (const auto &c : cases) {
        for (const RunState state : {RunState::off, RunState::on, RunState::paused}) {
            const std::optional<QColor> read = StatusIconEngine::panelIn(shot(c.size, c.panel, state));
            ASSERT_TRUE(read) << c.panel.name().toStdString();
            EXPECT_EQ(read->rgb(), c.panel.rgb()) << c.panel.name().toStdString();
        }
    }
    EXPECT_FALSE(StatusIconEngine::panelIn(QImage()));
    EXPECT_FALSE(StatusIconEngine::panelIn(QImage(2, 2, QImage::Format_RGB32)));
}

TEST(DesktopAppearance, AStatedPreferenceSetsItsToneNoPreferenceKeepsTheDesktops)
{
    QPalette light(QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    const struct
    {
        ColorScheme scheme;
        const QPalette &desktop;
        bool dark;
        bool kept;
    } cases[] = {
        {ColorScheme::noPreference, light, false, true}, {ColorScheme::noPreference, dark, true, true},
        {ColorScheme::dark, light, true, false},         {ColorScheme::dark, dark, true, true},
        {ColorScheme::light, dark, false, false},        {ColorScheme::light, light, false, true},
    };
    for (const auto &c : cases) {
        const QPalette palette = DesktopAppearance::paletteFor(c.scheme, c.desktop);
        EXPECT_EQ(isDarkPalette(palette), c.dark) << int(c.scheme);
        EXPECT_EQ(palette == c.desktop, c.kept) << int(c.scheme);
    }
}

TEST(AppIconImages, EveryThemeSizeIsTheLogoTile)
{
    for (const int pixels : AppIconImages::sizes()) {
        const QImage image = AppIconImages::image(pixels);
        ASSERT_EQ(image.size(), QSize(pixels, pixels));
        // The yellow tile fills the centre; the rounded corner stays clear.
        EXPECT_EQ(image.pixelColor(pixels / 2, pixels / 8).alpha(), 255) << pixels;
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 128) << pixels;
    }
}

} // namespace
