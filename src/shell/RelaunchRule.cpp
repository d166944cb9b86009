/*
 * Gathers the facts about the process apart from judging them, so the verdict rests on the four
 * fields alone.
 */
#include "shell/RelaunchRule.h"

#include "core/store/StoredDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

bool RelaunchRule::shouldRelaunch() const
{
    // Case counts: a folder "Korvani.app" passes, "Korvani.APP" does not.
    return stdinIsTerminal && !stayInTerminal && !pageDefaultStored && bundleSuffix == QLatin1String("app");
}

// Needs the QCoreApplication to exist, as applicationDirPath() depends on it.
RelaunchRule RelaunchRule::current()
{
    RelaunchRule rule;
    rule.stdinIsTerminal = isatty(0) == 1;
    rule.stayInTerminal = qEnvironmentVariableIsSet("KORVANI_STAY_IN_TERMINAL");
    rule.pageDefaultStored = StoredDefaults::read().pageStored;
    // The folder that holds the executable plays the bundle.
    rule.bundleSuffix = QFileInfo(QCoreApplication::applicationDirPath()).suffix();
    return rule;
}
