#pragma once

#include "core/slides/NavCommand.h"
#include "platform/ScriptRunner.h"

#include <QString>

#include <map>
#include <memory>

// How one slide script ended.
enum class ScriptResult { done, notPlaying, denied, failed };

// "<identifier>>" for next, "<identifier><" for previous.
QString scriptCacheKey(NavCommand cmd, const QString &bundleID);
// The Keynote script for Keynote's identifier, the PowerPoint script for any
// other.
QString scriptSource(NavCommand cmd, const QString &bundleID);
// Errors -1743 and -1744 mean control is not allowed; any other error fails;
// "ok" means the slideshow moved, any other answer that none is playing.
ScriptResult classify(const ScriptOutcome &outcome);

// The compiled slide scripts, each made once and kept for the life of the
// process. Lives on the script thread.
class SlideScripts
{
public:
    explicit SlideScripts(std::unique_ptr<ScriptRunner> runner);

    ScriptResult run(NavCommand cmd, const QString &bundleID);

private:
    std::unique_ptr<ScriptRunner> m_runner;
    std::map<QString, std::unique_ptr<Script>> m_scripts;
};
