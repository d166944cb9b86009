#include "pages/ScreenEntry.h"

#include "core/overlay/DisplayID.h"

#include <QGuiApplication>
#include <QScreen>

std::vector<ScreenEntry> ScreenEntry::current()
{
    std::vector<ScreenEntry> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        // The monitor's model when it tells one, else its connector ("HDMI-1").
        const QString name = screen->model().trimmed().isEmpty() ? screen->name() : screen->model().trimmed();
        screens.push_back({name, displayID(*screen)});
    }
    return screens;
}
