#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/EventWait.h"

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

// Runs the event loop until the condition holds, for at most `bound`; the
// result says so when it never did.
inline testing::AssertionResult waitUntil(const std::function<bool()> &condition,
                                          std::chrono::milliseconds bound = waitBound)
{
    return runEventsUntil(condition, bound);
}

// Waits for a started command (or a process asked to end) to finish, for at
// most waitBound; one still running then is killed and fails the test.
inline bool waitForEnd(QProcess &process)
{
    if (process.waitForFinished(int(std::chrono::milliseconds(waitBound).count()))
        || process.error() != QProcess::Timedout)
        return true;
    ADD_FAILURE() << process.program().toStdString() << " " << process.arguments().join(u' ').toStdString()
                  << " never finished";
    process.kill();
    process.waitForFinished();
    return false;
}

// Runs a command such as xdotool to its end.
inline int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!waitForEnd(process))
        return -1;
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
        EXPECT_TRUE(m_process.waitForStarted(int(std::chrono::milliseconds(waitBound).count())))
                << "the key window never started";
    }
    ~KeyWindow() { quit(); }

    qint64 pid() const { return m_process.processId(); }
    const QStringList &lines() const { return m_lines; }
    int count(const QString &line) const { return int(m_lines.count(line)); }
    // Waits until the window has said `line` `times` times in all.
    testing::AssertionResult waitFor(const QString &line, int times = 1)
    {
        return waitUntil([&] { return count(line) >= times; })
            << ": the window said \"" << line.toStdString() << "\" " << count(line) << " of " << times << " times";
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
