#include "core/overlay/DisplayID.h"

#include <QGuiApplication>
#include <QScreen>

uint32_t displayIDForName(const QString &name)
{
    // FNV-1a over the UTF-8 name: stable across runs, unlike qHash.
    uint32_t hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        hash ^= uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

uint32_t displayID(const QScreen &screen)
{
    // The name as Qt gives it, a monitor's UTF-8 read as Latin-1 included
    // (see screenName): the number then stays the one stored choices hold.
    QString name = screen.name();
    if (name.isEmpty()) {
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            name = primary->name();
    }
    return displayIDForName(name);
}

bool isBuiltInDisplay(const QString &name)
{
    for (const char *prefix : {"eDP", "LVDS", "DSI"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}
