/*
 * Each title names what choosing the item will do, not the present state.
 */
#include "shell/MenuTitles.h"

QString MenuTitles::toggle(bool running)
{
    return running ? QStringLiteral("Stop Korvani") : QStringLiteral("Start Korvani");
}

QString MenuTitles::pause(bool paused)
{
    return paused ? QStringLiteral("Resume Gestures") : QStringLiteral("Pause Gestures");
}
