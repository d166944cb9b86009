#pragma once

#include <QString>

// Whether a copy started from a terminal reopens itself as a desktop
// application and ends. All four must hold: standard input is a terminal,
// KORVANI_STAY_IN_TERMINAL is not in the environment (any value counts), no
// "KorvaniPage" default is stored (any text counts), and the program sits in
// an application bundle (a folder ending ".app"). Linux programs live in no
// such bundle, so here a terminal copy always keeps running.
struct RelaunchRule
{
    bool stdinIsTerminal = false;
    bool stayInTerminal = false;
    bool pageDefaultStored = false;
    QString bundleSuffix;

    bool shouldRelaunch() const;

    // The facts of this process.
    static RelaunchRule current();
};
