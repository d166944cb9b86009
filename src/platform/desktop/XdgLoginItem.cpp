#include "platform/desktop/XdgLoginItem.h"

#include "platform/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

XdgLoginItem::XdgLoginItem(QString folder, QByteArray executable)
    : m_folder(std::move(folder)), m_executable(std::move(executable))
{
}

XdgLoginItem::XdgLoginItem(QString folder, const QString &executable)
    : XdgLoginItem(std::move(folder), QFile::encodeName(executable))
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

std::optional<LoginItem::Refusal> XdgLoginItem::setEnabled(bool on)
{
    // What a write of ours cut short left here; a person's files stay.
    PlainFile::removeLeftovers(entryPath());
    if (!on) {
        if (const std::optional<QString> failure = PlainFile::remove(entryPath()).failure)
            return Refusal(*failure);
        return std::nullopt;
    }
    // A desktop entry is UTF-8 text: a path in any other encoding cannot be
    // written into one, and a lossy one would start nothing.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString executable = utf8.decode(m_executable);
    if (utf8.hasError())
        return Refusal(QStringLiteral("Korvani can't start at login from this folder: its name is not UTF-8 text, "
                                      "which a desktop entry cannot hold. Move Korvani to another folder."),
                       Refusal::By::korvani);
    if (!executable.startsWith(QLatin1Char('/')))
        return Refusal(QStringLiteral("Korvani can't start at login: it could not tell which file it was "
                                      "started from."),
                       Refusal::By::korvani);
    const std::optional<QString> entry = autostartEntry(executable);
    if (!entry)
        return Refusal(QStringLiteral("Korvani can't start at login from this folder: its path holds a control "
                                      "character, which a desktop entry cannot hold. Move Korvani to another "
                                      "folder."),
                       Refusal::By::korvani);
    if (const std::optional<QString> failure = PlainFile::makeFolder(m_folder))
        return Refusal(QStringLiteral("the folder %1 could not be made (%2).").arg(m_folder, *failure));
    // Whatever else stands in the entry's place (a link to someone's file, a
    // FIFO) is not ours to replace.
    const auto notOurs = [this]() -> std::optional<Refusal> {
        struct stat status = {};
        if (::lstat(QFile::encodeName(entryPath()).constData(), &status) != 0 || S_ISREG(status.st_mode))
            return std::nullopt;
        return Refusal(QStringLiteral("Korvani left %1 alone: it is %2, not a file of Korvani's own. Remove it, "
                                      "then try again.")
                           .arg(entryPath(), S_ISLNK(status.st_mode) ? QStringLiteral("a symbolic link")
                                                                      : QStringLiteral("not a plain file")),
                       Refusal::By::korvani);
    };
    if (std::optional<Refusal> refusal = notOurs())
        return refusal;
    if (const std::optional<QString> failure = PlainFile::replace(entryPath(), entry->toUtf8()).failure) {
        if (std::optional<Refusal> refusal = notOurs())
            return refusal;
        return Refusal(*failure);
    }
    return std::nullopt;
}

std::optional<QString> autostartEntry(const QString &executable)
{
    const std::optional<QString> quoted = quotedExecArgument(executable);
    if (!quoted)
        return std::nullopt;
    // GLib looks for the program under its name as written, before "%%"
    // turns back into "%": such a path is handed to a shell, which GLib
    // finds. (env would take a path that also holds "=" for a variable.)
    const QString exec = executable.contains(QLatin1Char('%'))
        ? QStringLiteral("sh -c %1 %2").arg(*quotedExecArgument(QStringLiteral("exec \"$0\"")), *quoted)
        : *quoted;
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
    // The program's path as the file system has it: Qt's own answer is empty
    // for a path that is not valid in the locale's encoding.
    QByteArray executable(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), size_t(executable.size()));
    executable.truncate(length > 0 && length <= PATH_MAX ? int(length) : 0);
    return std::make_unique<XdgLoginItem>(XdgLoginItem::userAutostartFolder(), std::move(executable));
}
