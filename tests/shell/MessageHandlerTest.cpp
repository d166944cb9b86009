#include "platform/camera/AudioNotice.h"
#include "shell/ProcessEnd.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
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

// The child's exit status: 0 when `scenario` passed, else its own number for
// the check that failed; a crash or a sanitizer's report shows as a signal or
// a status of its own.
int statusInChild(const std::function<int()> &scenario)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        qInstallMessageHandler(recorder);
        const int status = scenario();
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    const int status = statusInChild([] {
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
    });
    EXPECT_EQ(status, 0) << "1: a message was dropped; other: the child crashed or a sanitizer reported";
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
        const int status = statusInChild([&] {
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
        });
        EXPECT_EQ(status, 0) << c.what << " (1: the audio notice came through; 2: a message was dropped)";
    }
}

} // namespace
