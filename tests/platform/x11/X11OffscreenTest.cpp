#include "platform/HotKeyGrabber.h"
#include "platform/KeyPoster.h"
#include "platform/Workspace.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/KeyPosition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// On the offscreen platform there is no X connection: every stand-in answers
// "nothing" and nothing crashes.
TEST(X11Offscreen, standInsDoNothingWithoutAnXDisplay)
{
    const std::unique_ptr<KeyPoster> poster = makeSystemKeyPoster();
    EXPECT_FALSE(poster->mayPost());
    poster->post(PostedKey::right);

    const std::unique_ptr<HotKeyGrabber> grabber = makeSystemHotKeyGrabber();
    grabber->install([](quint32) {});
    EXPECT_FALSE(grabber->grab(1, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_G)));

    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    EXPECT_EQ(workspace->frontApp(), std::nullopt);
    const RunningApp gone{42, std::nullopt, QStringLiteral("Soffice"), std::nullopt};
    EXPECT_TRUE(workspace->isTerminated(gone));
    EXPECT_FALSE(workspace->hasKeyboardFocus(gone));
    workspace->activate(gone);
}

TEST(DesktopEntries, areFoundByWindowClassThenByFileName)
{
    QTemporaryDir first, second;
    auto write = [](const QTemporaryDir &dir, const char *file, const QByteArray &text) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(first, "impress.desktop",
          "[Desktop Entry]\nName=LibreOffice Impress\nName[xx]=Other\nIcon=libreoffice-impress\n"
          "StartupWMClass=libreoffice-impress\n[Desktop Action New]\nName=New Presentation\n");
    write(first, "soffice.desktop", "[Desktop Entry]\nName=Office by file name\nIcon=office\n");
    write(second, "deck.desktop", "[Desktop Entry]\n# a comment\nName = Deck\nStartupWMClass=Soffice\n");
    write(second, "broken.desktop", "not an entry at all\n=\n");
    const QStringList folders{first.path(), second.path(), QStringLiteral("/nonexistent")};

    const struct
    {
        QString wmClass;
        QString wmInstance;
        std::optional<DesktopEntry> expected;
    } cases[] = {
        {"libreoffice-impress", "libreoffice", DesktopEntry{"LibreOffice Impress", "libreoffice-impress"}},
        {"Soffice", "soffice", DesktopEntry{"Deck", ""}},
        {"SOFFICE", "", DesktopEntry{"Office by file name", "office"}},
        {"Unknown", "unknown", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntries::find(folders, c.wmClass, c.wmInstance), c.expected) << c.wmClass.toStdString();
}

TEST(DesktopEntries, areFoundByTheProgramTheyRun)
{
    QTemporaryDir folder;
    auto write = [&](const char *file, const QByteArray &text) {
        QFile f(folder.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("a-impress.desktop", "[Desktop Entry]\nName=LibreOffice Impress\nIcon=impress\nExec=libreoffice --impress %U\n");
    write("b-deck.desktop", "[Desktop Entry]\nName=Deck\nExec=env LANG=C GDK_BACKEND=x11 \"/opt/deck/bin/deck\" %f\n");
    write("c-action.desktop", "[Desktop Entry]\nName=Viewer\n[Desktop Action Run]\nExec=viewer\n");
    const QStringList folders{folder.path()};

    const struct
    {
        QString executable;
        std::optional<DesktopEntry> expected;
    } cases[] = {
        {"/usr/lib/libreoffice/program/libreoffice", DesktopEntry{"LibreOffice Impress", "impress"}},
        {"/usr/bin/deck", DesktopEntry{"Deck", ""}},
        {"/usr/lib/libreoffice/program/soffice.bin", std::nullopt},
        {"viewer", std::nullopt}, // only an action runs it
        {"env", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopEntries::findByExec(folders, c.executable), c.expected) << c.executable.toStdString();
}

TEST(KeyPosition, namesTheKeyWhereAUsKeyboardHasIt)
{
    const std::pair<Qt::Key, std::optional<QString>> cases[] = {
        {Qt::Key_G, "AC05"}, {Qt::Key_P, "AD10"}, {Qt::Key_A, "AC01"}, {Qt::Key_Q, "AD01"},
        {Qt::Key_Z, "AB01"}, {Qt::Key_M, "AB07"}, {Qt::Key_L, "AC09"}, {Qt::Key_1, "AE01"},
        {Qt::Key_0, "AE10"}, {Qt::Key_Space, std::nullopt}, {Qt::Key_F1, std::nullopt},
    };
    for (const auto &[key, name] : cases) {
        const std::optional<const char *> found = usKeyName(key);
        EXPECT_EQ(found ? std::optional(QString::fromLatin1(*found)) : std::nullopt, name) << key;
    }
}
