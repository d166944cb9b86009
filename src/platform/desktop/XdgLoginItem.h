#pragma once

#include "platform/LoginItem.h"

#include <QString>

// The login item as an XDG autostart entry, "korvani.desktop" in the user's
// autostart folder. It is on while the file exists and does not say
// Hidden=true; turning it on writes the file, turning it off removes it.
class XdgLoginItem final : public LoginItem
{
public:
    // `folder` is the autostart folder, `executable` the absolute path the
    // entry starts.
    XdgLoginItem(QString folder, QString executable);

    // $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
    static QString userAutostartFolder();

    bool enabled() const override;
    std::optional<QString> setEnabled(bool on) override;

    QString entryPath() const;

private:
    QString m_folder;
    QString m_executable;
};

// The desktop entry's text for `executable`.
QString autostartEntry(const QString &executable);

// One argument of an Exec key, quoted: inside double quotes '"', '`', '$' and
// '\' take a backslash, and as the key's value is a string each backslash is
// then doubled; '%' is written "%%".
QString quotedExecArgument(const QString &argument);
