#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the desktop's application entries (.desktop files) say about an
// application: its display name and its icon's theme name.
struct DesktopEntry
{
    QString name;
    QString icon;
    bool operator==(const DesktopEntry &) const = default;
};

namespace DesktopEntries {

// The entry for a window of class `wmClass` (instance `wmInstance`) among the
// .desktop files of `folders`, searched in order: the first entry whose
// StartupWMClass is the class or instance, else the first whose file name is
// one of them (letter case ignored). The name is the one for the user's
// language when the entry has it.
std::optional<DesktopEntry> find(const QStringList &folders, const QString &wmClass, const QString &wmInstance);

// The same among the system's application folders (XDG data folders).
std::optional<DesktopEntry> find(const QString &wmClass, const QString &wmInstance);

// The first entry among the .desktop files of `folders` whose Exec line runs
// the program `executable` (compared by file name; an "env VAR=value" prefix
// is skipped).
std::optional<DesktopEntry> findByExec(const QStringList &folders, const QString &executable);
std::optional<DesktopEntry> findByExec(const QString &executable);

} // namespace DesktopEntries
