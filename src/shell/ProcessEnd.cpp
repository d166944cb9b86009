#include "shell/ProcessEnd.h"

#include "platform/ChainedMessageHandler.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int endSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler writes a byte, the event loop reads it. Made
// with the first instance and open for the rest of the process: a handler
// still running as an instance goes must never write into a file that took
// the number of a closed end.
int pipeEnds[2] = {-1, -1};
bool atExitRegistered = false;

bool pipeOpen()
{
    static const bool open = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) == 0;
    return open;
}

// Bytes that a signal left while no instance listened.
void emptyPipe()
{
    char bytes[64];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
}

// The message handler runs on any thread, also while the instance is being
// destroyed on its own: other threads only compare their id with its
// thread's and never reach the instance itself, which only its own thread
// reads. Atomics, unlike the rest of the program's state, because Qt calls
// the handler from threads of its own choosing.
std::atomic<std::thread::id> armedThread{};
std::atomic<ProcessEnd *> armed = nullptr;

// Set once nothing of the program's own is left to tear down; the forced end
// then stands down.
std::atomic<bool> teardownOver = false;

extern "C" void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds an end that has not been handled yet.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

// In place from the first instance on for the rest of the process, and never
// destroyed: a thread may be inside it at any time, exit included, and
// handlers put in front of it later pass their messages on to it.
const ChainedMessageHandler &messageLink()
{
    static const ChainedMessageHandler *const installed = new ChainedMessageHandler(onMessage);
    return *installed;
}

// Qt warns just before it ends the process for a lost display, while the
// program is still whole; every warning checks the connection.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    messageLink().passOn(type, context, text);
    ProcessEnd::endIfDisplayLost();
}

} // namespace

#ifdef KORVANI_SANITIZE
// The sanitizer build checks for leaks once everything else has ended, every
// thread stopped, for longer than a quit may take. That check is no part of
// the quit, and an end by force in its middle would drop its findings and
// pass for a clean end. LeakSanitizer asks this just before it starts.
extern "C" int __lsan_is_turned_off()
{
    teardownOver = true;
    return 0;
}
#endif

ProcessEnd::ProcessEnd(Actions actions, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
    Q_ASSERT(!armed);
    if (pipeOpen()) {
        emptyPipe();
        m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ProcessEnd::signalled);
        struct sigaction action{};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : endSignals)
            ::sigaction(signal, &action, nullptr);
    }
    armed = this;
    armedThread = std::this_thread::get_id();
    messageLink();
    if (!atExitRegistered)
        atExitRegistered = std::atexit(&ProcessEnd::endIfDisplayLost) == 0;
}

ProcessEnd::~ProcessEnd()
{
    armedThread = std::thread::id();
    armed = nullptr;
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : endSignals)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
}

void ProcessEnd::signalled()
{
    emptyPipe();
    if (m_actions.end)
        m_actions.end();
}

void ProcessEnd::endIfDisplayLost()
{
    if (armedThread != std::this_thread::get_id())
        return;
    ProcessEnd *self = armed;
    if (!self || !self->m_actions.displayBroken || !self->m_actions.displayBroken())
        return;
    armed = nullptr;
    if (self->m_actions.displayLost)
        self->m_actions.displayLost();
    std::fflush(nullptr);
    if (self->m_actions.exitNow)
        self->m_actions.exitNow(0);
    else
        ::_exit(0);
}

void ProcessEnd::endWithin(int ms)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // A thread of its own: it needs nothing of the rest, which may be half
    // gone when it wakes. A normal end before then simply takes it along.
    // Said on standard error, so a forced end does not pass for a clean one;
    // the status stays 0, as the records were written before this started.
    const std::string line =
        "korvani: the quit took longer than " + std::to_string(ms) + " ms; the process was ended by force\n";
    std::thread([ms, line] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (teardownOver)
            return;
        // write, not stdio: a stuck thread may hold the stream's lock.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(0);
    }).detach();
}
