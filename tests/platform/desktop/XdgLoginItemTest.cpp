#include "platform/desktop/XdgLoginItem.h"

#include "support/TinyDisk.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(XdgLoginItem, quotesTheExecutableForTheExecKey)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/korvani", R"("/usr/bin/korvani")"},
        {"/home/ann/My Apps/korvani", R"("/home/ann/My Apps/korvani")"},
        {R"(/opt/a"b)", R"("/opt/a\\"b")"},
        {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
        {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
        {"/opt/100%/korvani", R"("/opt/100%%/korvani")"},
        {"/opt/a\tb\rc\nd", R"("/opt/a\tb\rc\nd")"},
    };
    for (const auto &[path, quoted] : cases)
        EXPECT_EQ(quotedExecArgument(path), quoted) << path.toStdString();
    EXPECT_EQ(quotedExecArgument(QStringLiteral("/opt/bell\a")), std::nullopt);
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
    const std::optional<LoginItem::Refusal> failure = item.setEnabled(true);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->reason.isEmpty());
    EXPECT_EQ(failure->by, LoginItem::Refusal::By::system);
    EXPECT_FALSE(item.enabled());
}

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs a program; its exit code, or -1 when it cannot run or has not ended
// within a minute.
int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60'000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The command an entry's Exec line stands for, read as a launcher reads it:
// the string escapes of the value undone, then the line split at spaces
// outside double quotes, a quote's backslash escapes undone and "%%" made
// "%". Absent for anything else (another field code, an open quote).
std::optional<QStringList> execCommand(const QByteArray &entry)
{
    QString value;
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            value = QString::fromUtf8(line.mid(5));
    }
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        const qsizetype known = QStringLiteral("sntr\\").indexOf(next);
        if (value[i] == u'\\' && known >= 0) {
            unescaped += QStringLiteral(" \n\t\r\\")[known];
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        const QChar next = i + 1 < unescaped.size() ? unescaped[i + 1] : QChar();
        if (c == u'%') {
            if (next != u'%')
                return std::nullopt;
            word += c;
            inWord = true;
            ++i;
        } else if (quoted && c == u'\\' && QStringLiteral("\"`$\\").contains(next)) {
            word += next;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words += word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words += word;
    if (quoted || words.isEmpty())
        return std::nullopt;
    return words;
}

// Whether a file has come within ten seconds.
bool appears(const QString &path)
{
    const QDeadlineTimer deadline(10'000);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

// On a full disk turning the item on fails with the system's reason, and an
// entry already there stays whole.
TEST(XdgLoginItem, aFullDiskFailsAndKeepsTheOldEntry)
{
    QTemporaryDir home;
    const TinyDisk disk(home.filePath(QStringLiteral("disk")));
    if (disk.failure())
        GTEST_SKIP() << "a full disk cannot be made here: " << disk.failure()->toStdString();
    const QString folder = home.filePath(QStringLiteral("disk/autostart"));
    XdgLoginItem first(folder, QStringLiteral("/opt/first/korvani"));
    ASSERT_EQ(first.setEnabled(true), std::nullopt);
    const QByteArray before = fileContents(first.entryPath());
    ASSERT_TRUE(disk.fill());

    XdgLoginItem second(folder, QStringLiteral("/opt/second/korvani"));
    const std::optional<LoginItem::Refusal> failure = second.setEnabled(true);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->reason.contains(QStringLiteral("No space left"))) << failure->reason.toStdString();
    EXPECT_EQ(failure->by, LoginItem::Refusal::By::system);
    EXPECT_EQ(fileContents(first.entryPath()), before);
    EXPECT_TRUE(second.enabled());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

// Switching the item removes what a write of its own cut short left in the
// autostart folder, and nothing a person keeps there.
TEST(XdgLoginItem, switchingRemovesOnlyItsOwnLeftovers)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("autostart"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList persons = {QStringLiteral("korvani.desktop.backup"), QStringLiteral("korvani.desktop.Ab12Cd"),
                                 QStringLiteral("other.desktop")};
    for (const QString &name : persons + QStringList{QStringLiteral(".korvani.desktop.korvani-Ab12Cd")}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    XdgLoginItem item(folder, QStringLiteral("/opt/korvani"));
    ASSERT_EQ(item.setEnabled(true), std::nullopt);
    QStringList expected = persons + QStringList{QStringLiteral("korvani.desktop")};
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

// An entry that is a link, or anything but a plain file, is neither read
// (a FIFO would hold the caller) nor written through or replaced.
TEST(XdgLoginItem, neverReadsOrWritesThroughALink)
{
    QTemporaryDir home;
    QTemporaryDir outside;
    const QString fifo = outside.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = outside.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nExec=someone-else\n");
    }
    const QString folder = home.filePath(QStringLiteral("autostart"));
    ASSERT_TRUE(QDir().mkpath(folder));
    XdgLoginItem item(folder, QStringLiteral("/usr/bin/korvani"));

    for (const QString &target : {fifo, file}) {
        ASSERT_TRUE(QFile::link(target, item.entryPath()));
        EXPECT_FALSE(item.enabled()) << target.toStdString();
        // Korvani's own refusal, in its own words: the system refused nothing.
        const std::optional<LoginItem::Refusal> failure = item.setEnabled(true);
        ASSERT_TRUE(failure) << target.toStdString();
        EXPECT_EQ(failure->by, LoginItem::Refusal::By::korvani);
        EXPECT_TRUE(failure->reason.contains(QStringLiteral("symbolic link"))) << failure->reason.toStdString();
        EXPECT_TRUE(QFileInfo(item.entryPath()).isSymLink()) << target.toStdString();
        ASSERT_TRUE(QFile::remove(item.entryPath()));
    }
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(fileContents(file), "[Desktop Entry]\nExec=someone-else\n");
}

// Whatever folder Korvani sits in, its entry is one the desktop takes and
// that starts the very program, or turning it on says why not.
TEST(XdgLoginItem, writesEntriesTheDesktopAcceptsForAwkwardPaths)
{
    QTemporaryDir home;
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Stands in for Korvani: says it ran by leaving a file beside itself.
    const QByteArray program = "#!/bin/sh\n: > \"$0.started\"\n";

    // Folder names as the file system holds them: bytes.
    struct Case
    {
        QByteArray folder;
        bool accepted;
    };
    const Case cases[] = {
        {"plain", true},
        {"with space", true},
        {"tab\there", true},
        {"cr\rhere", true},
        {"new\nline", true},
        {"100%", true},
        {"%f and %u", true},
        {"a=b", true},
        {"50%=half", true},
        {"=%%=", true},
        {R"(quote"d and 'single')", true},
        {R"(back\slash $HOME `x`)", true},
        {"caf\xc3\xa9", true},
        // No form of a desktop entry holds these.
        {"bell\abell", false},
        {"caf\xe9 in Latin-1", false},
        {"cut \xc3", false},
    };
    for (const Case &c : cases) {
        const QByteArray folder = QFile::encodeName(home.path()) + '/' + c.folder;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0) << c.folder.constData();
        const QByteArray executable = folder + "/korvani";

        const QString autostart = home.filePath(QStringLiteral("autostart"));
        XdgLoginItem item(autostart, executable);
        ASSERT_EQ(item.setEnabled(false), std::nullopt);
        if (!c.accepted) {
            // Korvani's own refusal, beside the switch; nothing is written.
            const std::optional<LoginItem::Refusal> failure = item.setEnabled(true);
            ASSERT_TRUE(failure) << c.folder.constData();
            EXPECT_EQ(failure->by, LoginItem::Refusal::By::korvani) << c.folder.constData();
            EXPECT_TRUE(failure->reason.startsWith(QStringLiteral("Korvani can't start at login from this folder")))
                << failure->reason.toStdString();
            EXPECT_FALSE(QFileInfo::exists(item.entryPath())) << c.folder.constData();
            EXPECT_FALSE(item.enabled());
            continue;
        }
        {
            QFile script(QFile::decodeName(executable));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            ASSERT_EQ(script.write(program), program.size());
        }
        QFile::setPermissions(QFile::decodeName(executable), QFile::ReadOwner | QFile::ExeOwner);
        const QString started = QFile::decodeName(executable + ".started");
        const std::optional<LoginItem::Refusal> failure = item.setEnabled(true);
        ASSERT_EQ(failure, std::nullopt) << c.folder.constData();
        const QByteArray entry = fileContents(item.entryPath());
        for (const char control : {'\t', '\r', '\a'})
            EXPECT_FALSE(entry.contains(control)) << c.folder.constData();
        EXPECT_EQ(entry.count('\n'), autostartEntry(QStringLiteral("/x"))->toUtf8().count('\n'));
        if (!validator.isEmpty())
            EXPECT_EQ(run(validator, {item.entryPath()}), 0) << c.folder.constData() << "\n" << entry.constData();
        // The command the entry stands for starts the program.
        const std::optional<QStringList> command = execCommand(entry);
        ASSERT_TRUE(command) << entry.constData();
        EXPECT_EQ(run(command->first(), command->mid(1)), 0) << c.folder.constData() << "\n" << entry.constData();
        EXPECT_TRUE(QFile::remove(started)) << "not started: " << c.folder.constData() << "\n" << entry.constData();
        // GLib, as the desktop's session reads it: loading checks that the
        // program exists; launching starts it, without waiting for it.
        if (!gio.isEmpty()) {
            EXPECT_EQ(run(gio, {QStringLiteral("launch"), item.entryPath()}), 0)
                << c.folder.constData() << "\n" << entry.constData();
            EXPECT_TRUE(appears(started)) << "not started by gio: " << c.folder.constData() << "\n"
                                          << entry.constData();
        }
    }
}
