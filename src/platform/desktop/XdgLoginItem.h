#pragma once

#include "platform/LoginItem.h"

#include <QByteArray>
#include <QString>

// The login item as an XDG autostart entry, "korvani.desktop" in the user's
// autostart folder. It is on while the file exists as a plain file and does
// not say Hidden=true; turning it on writes the file (whole, never through a
// link), turning it off removes it.
class XdgLoginItem final : public LoginItem
{
public:
    // `folder` is the autostart folder, `executable` the absolute path the
    // entry starts, as the file system names it.
    XdgLoginItem(QString folder, QByteArray executable);
    XdgLoginItem(QString folder, const QString &executable);

    // $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
    static QString userAutostartFolder();

    bool enabled() const override;
    std::optional<Refusal> setEnabled(bool on) override;

    QString entryPath() const;

    // Far above any real entry.
    static constexpr qint64 maxEntryBytes = 64 * 1024;

private:
    QString m_folder;
    QByteArray m_executable;
};

// The desktop entry's text for `executable`; absent when its path cannot be
// written in one.
std::optional<QString> autostartEntry(const QString &executable);

// One argument of an Exec key, quoted: inside double quotes '"', '`', '$' and
// '\' take a backslash, and as the key's value is a string each backslash is
// then doubled; '%' is written "%%"; newline, tab and carriage return take
// the string escapes "\n", "\t" and "\r". Absent for any other control
// character, which a string value cannot hold.
std::optional<QString> quotedExecArgument(const QString &argument);
