/*
 * Admits five lines, then refuses until 60 s after the window's first line.
 */
#include "tracking/LogAllowance.h"

bool LogAllowance::admit(double nowMs)
{
    if (written == 0 || nowMs - windowStartMs >= windowMs) {
        windowStartMs = nowMs;
        written = 0;
    }
    if (written >= linesPerWindow)
        return false;
    ++written;
    return true;
}
