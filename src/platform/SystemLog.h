#pragma once

#include <QString>

#include <functional>

// The system log (syslog). Only the gesture engine writes to it.
namespace SystemLog {

void write(const QString &line);

// Tests capture the lines instead of sending them to syslog; an empty function
// restores syslog.
void setSinkForTesting(std::function<void(const QString &)> sink);

} // namespace SystemLog
