/*
 * Reads desktop entry files and picks the one that belongs to a window or a program. The parser
 * turns a file's bytes into groups of keys, of which only the main group is kept. Both searches
 * walk the same ordered file list and read one entry at a time, stopping at the first sure match.
 * The overloads without folders pass in the system's application folders.
 */
#include "platform/x11/DesktopEntries.h"

#include "platform/PlainFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <map>

namespace DesktopEntries {

// Goes line by line with `group` as the only state: while it is null, keys are dropped. That is so
// before the first header, after a header without its closing bracket and throughout a repeated
// group.
KeyFile keyFile(const QByteArray &bytes)
{
    KeyFile groups;
    // Points into `groups`; a std::map does not move its elements when others are added, so it
    // stays valid.
    std::map<QString, QString> *group = nullptr;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            group = nullptr;
            if (!line.endsWith(QLatin1Char(']')))
                continue;
            // A group named twice is read once.
            const auto [at, isNew] = groups.try_emplace(line.mid(1, line.size() - 2));
            if (isNew)
                group = &at->second;
            continue;
        }
        // Splits at the first equals sign, so "Exec=env A=1 app" gives the key "Exec" and the
        // value "env A=1 app". A line without one, or with nothing before it, is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!group || line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        // emplace leaves an existing key alone, which is what makes the first of a repeated key
        // count.
        group->emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return groups;
}

namespace {

// The keys of the [Desktop Entry] group; other groups (actions) are skipped.
// An entry is another program's file: read only when it is a plain file.
// Absent for a file that cannot be read or holds no such group.
std::optional<std::map<QString, QString>> readEntry(const QString &path)
{
    const std::optional<QByteArray> bytes = PlainFile::readThroughLinks(path, maxEntryBytes);
    if (!bytes)
        return std::nullopt;
    KeyFile groups = keyFile(*bytes);
    const auto entry = groups.find(QStringLiteral("Desktop Entry"));
    if (entry == groups.end())
        return std::nullopt;
    return std::move(entry->second);
}

// For the locale de_CH this tries Name[de_CH], then Name[de], then Name. An empty value counts as
// missing, and without any of them the name is empty.
QString localisedName(const std::map<QString, QString> &keys)
{
    const QString locale = QLocale().name(); // e.g. "de_CH"
    for (const QString &key : {QStringLiteral("Name[%1]").arg(locale),
                               QStringLiteral("Name[%1]").arg(locale.section(QLatin1Char('_'), 0, 0)),
                               QStringLiteral("Name")}) {
        if (const auto found = keys.find(key); found != keys.end() && !found->second.isEmpty())
            return found->second;
    }
    return {};
}

// Empty text matches nothing, so an entry with an empty StartupWMClass cannot be taken for a
// window with an empty class.
bool isOneOf(const QString &text, const QString &wmClass, const QString &wmInstance, Qt::CaseSensitivity cs)
{
    return !text.isEmpty()
        && (text.compare(wmClass, cs) == 0 || (!wmInstance.isEmpty() && text.compare(wmInstance, cs) == 0));
}

DesktopEntry entryOf(const std::map<QString, QString> &keys)
{
    const auto icon = keys.find(QStringLiteral("Icon"));
    return DesktopEntry{localisedName(keys), icon != keys.end() ? icon->second : QString()};
}

// Keeps the order of the folders and sorts by name within each, so an earlier folder wins and the
// result is the same on every run. Subfolders are not searched.
QFileInfoList entryFiles(const QStringList &folders)
{
    QFileInfoList files;
    for (const QString &folder : folders)
        files += QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    return files;
}

// The program an Exec line runs: its first word, after an env prefix.
QString programOf(const QString &exec)
{
    const QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For "env A=1 /usr/bin/app %U" the index passes "env" and "A=1" and stops at the path, which
    // gives "app".
    qsizetype i = 0;
    if (i < words.size() && words[i] == QLatin1String("env"))
        for (++i; i < words.size() && words[i].contains(QLatin1Char('=')); ++i) { }
    if (i >= words.size())
        return {};
    QString program = words[i];
    program.remove(QLatin1Char('"'));
    return QFileInfo(program).fileName();
}

} // namespace

// A class match ends the search at once. A file name match is only remembered, since a later file
// may still match by class, so without a class match every entry gets read.
std::optional<DesktopEntry> find(const QStringList &folders, const QString &wmClass, const QString &wmInstance)
{
    std::optional<DesktopEntry> byFileName;
    for (const QFileInfo &file : entryFiles(folders)) {
        // Only the last suffix is cut: "org.example.App.desktop" is compared as "org.example.App".
        const bool nameMatches = isOneOf(file.completeBaseName(), wmClass, wmInstance, Qt::CaseInsensitive);
        const std::optional<std::map<QString, QString>> keys = readEntry(file.filePath());
        if (!keys)
            continue;
        const auto wm = keys->find(QStringLiteral("StartupWMClass"));
        const bool classMatches = wm != keys->end() && isOneOf(wm->second, wmClass, wmInstance, Qt::CaseSensitive);
        if (classMatches)
            return entryOf(*keys);
        if (nameMatches && !byFileName)
            byFileName = entryOf(*keys);
    }
    return byFileName;
}

std::optional<DesktopEntry> findByExec(const QStringList &folders, const QString &executable)
{
    const QString program = QFileInfo(executable).fileName();
    // programOf answers an empty string for a line without a program, so an empty name here would
    // match such entries.
    if (program.isEmpty())
        return std::nullopt;
    for (const QFileInfo &file : entryFiles(folders)) {
        const std::optional<std::map<QString, QString>> keys = readEntry(file.filePath());
        if (!keys)
            continue;
        if (const auto exec = keys->find(QStringLiteral("Exec")); exec != keys->end() && programOf(exec->second) == program)
            return entryOf(*keys);
    }
    return std::nullopt;
}

std::optional<DesktopEntry> findByExec(const QString &executable)
{
    return findByExec(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), executable);
}

std::optional<DesktopEntry> find(const QString &wmClass, const QString &wmInstance)
{
    return find(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), wmClass, wmInstance);
}

} // namespace DesktopEntries
