#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Helpers of the tests that run on a real X display with a window manager.
// Without a display they skip: the test binary then starts on the offscreen
// platform instead of failing to open one.
namespace DesktopSupport {

inline const bool offscreenWithoutDisplay = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

inline bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Runs the event loop until the condition holds; what is awaited is an X or
// process event, so the loop sleeps until one arrives.
inline void waitUntil(const std::function<bool()> &condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The same for at most `bound`; false when the condition still fails then.
inline bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds bound)
{
    QTimer tick; // wakes the loop to look at the clock
    tick.start(10);
    const QDeadlineTimer deadline(bound);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs a command such as xdotool to its end.
inline int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.exitCode();
}

// The test window (KeyWindow.cpp) in a process of its own.
class KeyWindow
{
public:
    explicit KeyWindow(const QString &wmClass)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        });
        m_process.start(QStringLiteral(KORVANI_KEY_WINDOW), {wmClass});
        m_process.waitForStarted(-1);
    }
    ~KeyWindow() { quit(); }

    qint64 pid() const { return m_process.processId(); }
    const QStringList &lines() const { return m_lines; }
    int count(const QString &line) const { return int(m_lines.count(line)); }
    // Waits until the window has said `line` `times` times in all.
    void waitFor(const QString &line, int times = 1)
    {
        waitUntil([&] { return count(line) >= times; });
    }
    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(-1);
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// How long a desktop test waits for a window manager before it skips.
inline constexpr int windowManagerWaitMs = 5000;

// Waits until a window manager manages windows (the test command may start it
// just before the tests), watching the root window's properties; false when
// none does within windowManagerWaitMs or the display cannot be opened.
bool waitForWindowManager();

// Why a desktop test cannot run here: no display, or no window manager on it;
// absent when it can.
std::optional<std::string> desktopMissing();

// A test that needs the display and a window manager; it skips, saying why,
// when either is missing.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::optional<std::string> missing = desktopMissing())
            GTEST_SKIP() << *missing;
    }
};

} // namespace DesktopSupport
