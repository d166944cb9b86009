#include "platform/desktop/XdgLoginItem.h"

#include "platform/PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

XdgLoginItem::XdgLoginItem(QString folder, QString executable)
    : m_folder(std::move(folder)), m_executable(std::move(executable))
{
}

QString XdgLoginItem::userAutostartFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString XdgLoginItem::entryPath() const
{
    return m_folder + QStringLiteral("/korvani.desktop");
}

bool XdgLoginItem::enabled() const
{
    // Only a plain file of ours counts: a FIFO in its place would hold the
    // permission poll.
    const std::optional<QByteArray> bytes = PlainFile::read(entryPath(), maxEntryBytes);
    if (!bytes)
        return false;
    bool inEntry = false;
    for (const QByteArray &raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.section(QLatin1Char('='), 0, 0).trimmed() == QStringLiteral("Hidden")
                 && line.section(QLatin1Char('='), 1).trimmed() == QStringLiteral("true"))
            return false;
    }
    return true;
}

std::optional<QString> XdgLoginItem::setEnabled(bool on)
{
    if (!on)
        return PlainFile::remove(entryPath()).failure;
    const std::optional<QString> entry = autostartEntry(m_executable);
    if (!entry)
        return QStringLiteral("the path of Korvani holds a control character, which no desktop entry can start; "
                              "move Korvani to another folder.");
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder %1 could not be made.").arg(m_folder);
    return PlainFile::replace(entryPath(), entry->toUtf8()).failure;
}

std::optional<QString> autostartEntry(const QString &executable)
{
    const std::optional<QString> quoted = quotedExecArgument(executable);
    if (!quoted)
        return std::nullopt;
    // GLib looks for the program under its name as written, before "%%"
    // turns back into "%": such a path is handed to env, which GLib finds.
    const QString exec = executable.contains(QLatin1Char('%')) ? QStringLiteral("env ") + *quoted : *quoted;
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvani\n"
                          "Comment=Change slides with your hand\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

std::optional<QString> quotedExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c; // backslash, doubled as the value is a string
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else if (c == QLatin1Char('\n'))
            quoted += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            quoted += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            quoted += QStringLiteral("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt; // a string value has no form for it
        else
            quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

std::unique_ptr<LoginItem> makeSystemLoginItem()
{
    return std::make_unique<XdgLoginItem>(XdgLoginItem::userAutostartFolder(),
                                          QCoreApplication::applicationFilePath());
}
