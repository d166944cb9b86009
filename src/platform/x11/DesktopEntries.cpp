#include "platform/x11/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>

#include <map>

namespace DesktopEntries {
namespace {

// The keys of the [Desktop Entry] group; other groups (actions) are skipped.
std::map<QString, QString> readEntry(const QString &path)
{
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inEntry || line.startsWith(QLatin1Char('#')) || eq <= 0)
            continue;
        keys.emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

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

bool isOneOf(const QString &text, const QString &wmClass, const QString &wmInstance, Qt::CaseSensitivity cs)
{
    return !text.isEmpty()
        && (text.compare(wmClass, cs) == 0 || (!wmInstance.isEmpty() && text.compare(wmInstance, cs) == 0));
}

} // namespace

std::optional<DesktopEntry> find(const QStringList &folders, const QString &wmClass, const QString &wmInstance)
{
    std::optional<DesktopEntry> byFileName;
    for (const QString &folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            const bool nameMatches = isOneOf(file.completeBaseName(), wmClass, wmInstance, Qt::CaseInsensitive);
            const std::map<QString, QString> keys = readEntry(file.filePath());
            const auto wm = keys.find(QStringLiteral("StartupWMClass"));
            const bool classMatches = wm != keys.end() && isOneOf(wm->second, wmClass, wmInstance, Qt::CaseSensitive);
            if (!classMatches && !nameMatches)
                continue;
            const auto icon = keys.find(QStringLiteral("Icon"));
            DesktopEntry entry{localisedName(keys), icon != keys.end() ? icon->second : QString()};
            if (classMatches)
                return entry;
            if (!byFileName)
                byFileName = entry;
        }
    }
    return byFileName;
}

std::optional<DesktopEntry> find(const QString &wmClass, const QString &wmInstance)
{
    return find(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), wmClass, wmInstance);
}

} // namespace DesktopEntries
