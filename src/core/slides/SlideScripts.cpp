/*
 * Moves a slide in Keynote or PowerPoint by running an AppleScript and reduces its outcome to a
 * ScriptResult. run() looks the script up by command and application, has the runner create it on
 * first use, executes it and passes the outcome to classify(). The "ok" that scriptSource() makes
 * a script return is the word classify() tests for, so the two must change together. The map has
 * no lock, so calls to run() must not overlap.
 */
#include "core/slides/SlideScripts.h"

#include "core/slides/SlideController.h"

QString scriptCacheKey(NavCommand cmd, const QString &bundleID)
{
    return bundleID + (cmd == NavCommand::next ? QStringLiteral(">") : QStringLiteral("<"));
}

QString scriptSource(NavCommand cmd, const QString &bundleID)
{
    const bool next = cmd == NavCommand::next;
    if (bundleID == SlideController::keynote)
        return QStringLiteral("tell application id \"com.apple.iWork.Keynote\"\n  if playing then\n    ")
            + (next ? QStringLiteral("show next") : QStringLiteral("show previous"))
            + QStringLiteral("\n    return \"ok\"\n  end if\nend tell\nreturn \"idle\"");
    // Without the count, asking for slide show window 1 with no show running would raise an error,
    // and the result would be failed instead of notPlaying.
    return QStringLiteral("tell application id \"com.microsoft.Powerpoint\"\n"
                          "  if (count of slide show windows) > 0 then\n    ")
        + (next ? QStringLiteral("go to next slide") : QStringLiteral("go to previous slide"))
        + QStringLiteral(" (slide show view of slide show window 1)\n    return \"ok\"\n  end if\nend tell\n"
                         "return \"idle\"");
}

ScriptResult classify(const ScriptOutcome &outcome)
{
    if (outcome.error) {
        if (outcome.errorNumber == -1743 || outcome.errorNumber == -1744)
            return ScriptResult::denied;
        return ScriptResult::failed;
    }
    return outcome.text == QLatin1String("ok") ? ScriptResult::done : ScriptResult::notPlaying;
}

SlideScripts::SlideScripts(std::unique_ptr<ScriptRunner> runner) : m_runner(std::move(runner)) { }

ScriptResult SlideScripts::run(NavCommand cmd, const QString &bundleID)
{
    const QString key = scriptCacheKey(cmd, bundleID);
    auto found = m_scripts.find(key);
    if (found == m_scripts.end()) {
        std::unique_ptr<Script> script = m_runner->create(scriptSource(cmd, bundleID));
        // A failed creation is not cached, so the next call tries again and the map never holds a
        // null script.
        if (!script)
            return ScriptResult::failed;
        found = m_scripts.emplace(key, std::move(script)).first;
    }
    return classify(found->second->execute());
}
