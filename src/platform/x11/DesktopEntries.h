#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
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

// Far above any real entry.
constexpr qint64 maxEntryBytes = 512 * 1024;

// A file of the desktop's key-file form (a .desktop entry, an icon theme's
// index): its groups by name, each with its keys and values as written. The
// first of a repeated group or key counts.
using KeyFile = std::map<QString, std::map<QString, QString>>;
KeyFile keyFile(const QByteArray &bytes);

// The entry for a window of class `wmClass` (instance `wmInstance`) among the
// .desktop files of `folders`, searched in order: the first entry whose
// StartupWMClass is the class or instance, else the first whose file name is
// one of them (letter case ignored). The name is the one for the user's
// language when the entry has it. An entry is read only when it is a plain
// file (or a link to one) of at most maxEntryBytes; reading one may still
// wait on a stalled network folder, so this is not for the main thread.
std::optional<DesktopEntry> find(const QStringList &folders, const QString &wmClass, const QString &wmInstance);

// The same among the system's application folders (XDG data folders).
std::optional<DesktopEntry> find(const QString &wmClass, const QString &wmInstance);

// The first entry among the .desktop files of `folders` whose Exec line runs
// the program `executable` (compared by file name; an "env VAR=value" prefix
// is skipped).
std::optional<DesktopEntry> findByExec(const QStringList &folders, const QString &executable);
std::optional<DesktopEntry> findByExec(const QString &executable);

} // namespace DesktopEntries
