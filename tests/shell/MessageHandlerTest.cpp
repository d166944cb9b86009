#include "platform/camera/AudioNotice.h"
#include "shell/ProcessEnd.h"

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Qt's message handler is one for the whole process and runs on whichever
// thread logs, at any moment, teardown included. Each scenario runs in a
// child process of its own, so it finds Qt's handler as a fresh program does
// and a sanitizer's finding ends only that child.
namespace {

std::atomic<int> probesReceived = 0;
std::atomic<int> audioNoticesReceived = 0;

const QString probe = QStringLiteral("probe");
const QString audioNotice = QStringLiteral("PulseAudioService: pa_context_connect() failed");

// The handler a fresh program has: counts what reaches it.
void recorder(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (text == probe)
        ++probesReceived;
    else if (text == audioNotice)
        ++audioNoticesReceived;
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// How long a scenario's child may take: far more than it needs, even under
// the sanitizers on a busy machine, so reaching it means a deadlock.
constexpr int childBoundMs = 120000;

// Passes when `scenario` returns 0 in a child process. Otherwise says what
// went wrong: the check that failed, by the number the scenario returned; a
// crash or a sanitizer's report, by its signal or status; or a child that
// never ended (a handler waiting for ever), which is then killed.
testing::AssertionResult passesInChild(const std::function<int()> &scenario)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        qInstallMessageHandler(recorder);
        const int status = scenario();
        std::fflush(nullptr);
        ::_exit(status);
    }
    if (child < 0)
        return testing::AssertionFailure() << "no child process: " << std::strerror(errno);
    // Its end is awaited through a descriptor that becomes readable then, so
    // the wait can give up.
    // (Called by number: the C library's header for it lacks C linkage.)
    const int end = int(::syscall(SYS_pidfd_open, child, 0));
    int ready = -1;
    if (end >= 0) {
        pollfd ended = {end, POLLIN, 0};
        const QDeadlineTimer deadline(childBoundMs);
        while ((ready = ::poll(&ended, 1, int(deadline.remainingTime()))) < 0 && errno == EINTR) {
        }
    }
    if (ready != 1) {
        const int watchError = errno;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (end < 0)
            return testing::AssertionFailure() << "the child cannot be watched: " << std::strerror(watchError);
        ::close(end);
        return testing::AssertionFailure() << "the child never ended within " << childBoundMs
                                           << " ms (a message handler deadlocked): killed";
    }
    ::close(end);
    int status = -1;
    if (::waitpid(child, &status, 0) != child)
        return testing::AssertionFailure() << "the child's status cannot be read: " << std::strerror(errno);
    if (WIFSIGNALED(status))
        return testing::AssertionFailure() << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0)
        return testing::AssertionFailure() << "the child ended with status " << WEXITSTATUS(status);
    return testing::AssertionSuccess();
}

ProcessEnd::Actions quietActions()
{
    return {[] {}, [] { return false; }, {}, {}};
}

// A camera thread logs while the owner of the display watch is destroyed on
// the main thread: the handler must neither read the freed owner nor lose
// the message.
TEST(MessageHandlers, AMessageLoggedWhileTheProcessEndIsTornDownIsPassedOnAndTouchesNothingFreed)
{
    EXPECT_TRUE(passesInChild([] {
        int logged = 0;
        for (int round = 0; round < 1000; ++round) {
            auto ending = std::make_unique<ProcessEnd>(quietActions());
            // New threads each round: a thread's first look at its Qt thread
            // data is slow, which widens the moment between the handler
            // finding the owner and reading it.
            std::vector<std::thread> cameras;
            for (int i = 0; i < 8; ++i)
                cameras.emplace_back([] { qWarning("%s", "probe"); });
            ending.reset();
            for (std::thread &camera : cameras)
                camera.join();
            logged += int(cameras.size());
        }
        return probesReceived == logged ? 0 : 1;
    })) << "1: a message was dropped";
}

// The audio notice's filter and the display watch both stand in front of the
// handler before them; whichever comes first, and after the watch is gone,
// every message goes on and only the audio notice is dropped. A thread logs
// all along, so a message logged while a handler is being put in place is
// counted too.
TEST(MessageHandlers, TheAudioFilterAndTheDisplayWatchChainInEitherOrderAndDropNothingElse)
{
    const struct
    {
        const char *what;
        bool filterFirst;
    } cases[] = {
        {"the filter put in place before the watch", true},
        {"the filter put in place while the watch stands", false},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(passesInChild([&] {
            std::atomic<bool> stop = false;
            std::atomic<int> logged = 0;
            std::thread camera([&] {
                while (!stop) {
                    qWarning("%s", "probe");
                    ++logged;
                }
            });
            if (c.filterFirst)
                quietAudioNotice();
            auto ending = std::make_unique<ProcessEnd>(quietActions());
            if (!c.filterFirst)
                quietAudioNotice();
            qWarning("%s", qPrintable(audioNotice));
            ending.reset();
            qWarning("%s", qPrintable(audioNotice));
            stop = true;
            camera.join();
            if (audioNoticesReceived != 0)
                return 1;
            return probesReceived == logged ? 0 : 2;
        })) << c.what << " (1: the audio notice came through; 2: a message was dropped)";
    }
}

} // namespace
