#include "platform/SystemLog.h"

#include <syslog.h>

namespace SystemLog {
namespace {

std::function<void(const QString &)> &testingSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

} // namespace

void write(const QString &line)
{
    if (testingSink()) {
        testingSink()(line);
        return;
    }
    // The text is an argument, never the format: a script's exception text may
    // hold percent signs.
    syslog(LOG_ERR, "%s", line.toUtf8().constData());
}

void setSinkForTesting(std::function<void(const QString &)> sink)
{
    testingSink() = std::move(sink);
}

} // namespace SystemLog
