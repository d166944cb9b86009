/*
 * Finds the icon for a window class by way of its desktop entry, through a cache that runs the
 * lookup and whose answers are passed on as the found signal.
 */
#include "platform/x11/DesktopAppIcons.h"

#include "platform/x11/DesktopEntries.h"

DesktopAppIcons::DesktopAppIcons(DesktopIcons::Search search) : m_search(std::move(search))
{
    m_icons.onAnswer = [this](const QString &identifier) { emit found(identifier); };
}

std::optional<QImage> DesktopAppIcons::icon(const QString &identifier)
{
    if (identifier.isEmpty())
        return QImage();
    // Captures copies, so the lookup touches no member from its thread.
    return m_icons.answer(identifier, [search = m_search, identifier] {
        const std::optional<DesktopEntry> entry = DesktopEntries::find(identifier, identifier);
        return entry ? DesktopIcons::image(search, entry->icon, pixels) : QImage();
    });
}
