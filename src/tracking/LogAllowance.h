#pragma once

// How many error lines a script may put in the system log: a script that
// fails on every frame would otherwise write thirty lines a second.
struct LogAllowance
{
    static constexpr int linesPerWindow = 5;
    static constexpr double windowMs = 60000;

    double windowStartMs = 0;
    int written = 0;

    // Whether a line at this moment may be written; counts it when it may.
    bool admit(double nowMs);
};
