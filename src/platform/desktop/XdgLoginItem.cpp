#include "platform/desktop/XdgLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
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
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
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
    if (!on) {
        QFile file(entryPath());
        if (!file.exists() || file.remove())
            return std::nullopt;
        return file.errorString();
    }
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder %1 could not be made.").arg(m_folder);
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    file.write(autostartEntry(m_executable).toUtf8());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString autostartEntry(const QString &executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvani\n"
                          "Comment=Change slides with your hand\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedExecArgument(executable));
}

QString quotedExecArgument(const QString &argument)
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
