#pragma once

#include <QString>

#include <memory>
#include <optional>

// What running a script gave: an error (with its number when it has one) or
// a result (with its text when it has one).
struct ScriptOutcome
{
    bool error = false;
    std::optional<qint64> errorNumber;
    std::optional<QString> text;
};

// A compiled script, run as often as needed.
class Script
{
public:
    virtual ~Script() = default;
    virtual ScriptOutcome execute() = 0;
};

// Compiles scripts that drive presentation applications. Used only on the
// thread that runs the scripts.
class ScriptRunner
{
public:
    virtual ~ScriptRunner() = default;
    // Absent when no script can be made from the source.
    virtual std::unique_ptr<Script> create(const QString &source) = 0;
};

// This desktop has no application that takes such scripts: every script
// reports a failure, so slide control falls back to a key press.
std::unique_ptr<ScriptRunner> makeSystemScriptRunner();
