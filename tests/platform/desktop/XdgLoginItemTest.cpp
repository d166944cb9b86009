#include "platform/desktop/XdgLoginItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XdgLoginItem, quotesTheExecutableForTheExecKey)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/korvani", R"("/usr/bin/korvani")"},
        {"/home/ann/My Apps/korvani", R"("/home/ann/My Apps/korvani")"},
        {R"(/opt/a"b)", R"("/opt/a\\"b")"},
        {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
        {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
        {"/opt/100%/korvani", R"("/opt/100%%/korvani")"},
    };
    for (const auto &[path, quoted] : cases)
        EXPECT_EQ(quotedExecArgument(path), quoted) << path.toStdString();
}

TEST(XdgLoginItem, isOnWhileItsEntryExistsAndIsNotHidden)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("config/autostart"));
    XdgLoginItem item(folder, QStringLiteral("/opt/Korvani Test/korvani"));
    EXPECT_FALSE(item.enabled());

    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(item.enabled());
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    entry.close();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/Korvani Test/korvani\"\n")));

    // Turned off by the desktop's own settings.
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(item.enabled());

    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.setEnabled(false), std::nullopt);
}

TEST(XdgLoginItem, saysWhyWhenTheFolderCannotBeWritten)
{
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    XdgLoginItem item(blocker.fileName(), QStringLiteral("/usr/bin/korvani"));
    const std::optional<QString> failure = item.setEnabled(true);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_FALSE(item.enabled());
}
