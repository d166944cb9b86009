#include "platform/HotKeyGrabber.h"
#include "platform/KeyPoster.h"
#include "platform/Workspace.h"
#include "platform/x11/DesktopAppIcons.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/DesktopIcons.h"
#include "support/FifoTrap.h"
#include "platform/x11/KeyPosition.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// On the offscreen platform there is no X connection: every stand-in answers
// "nothing" and nothing crashes.
TEST(X11Offscreen, standInsDoNothingWithoutAnXDisplay)
{
    const std::unique_ptr<KeyPoster> poster = makeSystemKeyPoster();
    EXPECT_FALSE(poster->mayPost());
    EXPECT_EQ(poster->access(), KeyAccess::noX11Session) << "no X11 session, rather than one without XTEST";
    poster->post(PostedKey::right);

    // The refused grab shows in the return value, so a caller learns of it without the handler
    // ever being called.
    const std::unique_ptr<HotKeyGrabber> grabber = makeSystemHotKeyGrabber();
    grabber->install([](quint32) {});
    EXPECT_FALSE(grabber->grab(1, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_G)));

    const std::unique_ptr<Workspace> workspace = makeSystemWorkspace();
    EXPECT_EQ(workspace->frontApp(), std::nullopt);
    // The made-up app counts as ended and without focus. Activating it gives no result, so coming
    // back from the call is all that is checked.
    const RunningApp gone{42, std::nullopt, QStringLiteral("Soffice"), std::nullopt};
    EXPECT_TRUE(workspace->isTerminated(gone));
    EXPECT_FALSE(workspace->hasKeyboardFocus(gone));
    workspace->activate(gone);
}

TEST(DesktopEntries, areFoundByWindowClassThenByFileName)
{
    // The order of the two folders matters: the entry that wins by window class lies in the
    // second, the one that matches by file name in the first.
    QTemporaryDir first, second;
    // A failed ASSERT leaves only the lambda, which must return void for it; the test itself goes
    // on. The file is closed, and so flushed, when f goes out of scope, before a lookup reads it.
    auto write = [](const QTemporaryDir &dir, const char *file, const QByteArray &text) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Neither the translated Name[xx] nor the Name of the action group may replace the plain Name
    // of the main group.
    write(first, "impress.desktop",
          "[Desktop Entry]\nName=LibreOffice Impress\nName[xx]=Other\nIcon=libreoffice-impress\n"
          "StartupWMClass=libreoffice-impress\n[Desktop Action New]\nName=New Presentation\n");
    // Without a StartupWMClass this entry can be found by its file name alone.
    write(first, "soffice.desktop", "[Desktop Entry]\nName=Office by file name\nIcon=office\n");
    // Spaces around the equals sign and a comment line must not disturb the reading, and the
    // absent Icon becomes an empty string.
    write(second, "deck.desktop", "[Desktop Entry]\n# a comment\nName = Deck\nStartupWMClass=Soffice\n");
    // Text outside a group and a line with an empty key must neither yield an entry nor stop the
    // search.
    write(second, "broken.desktop", "not an entry at all\n=\n");
    const QStringList folders{first.path(), second.path(), QStringLiteral("/nonexistent")};

    // For "Soffice" both soffice.desktop and deck.desktop qualify, and the class match wins
    // although its folder comes later. "SOFFICE" differs in case from the StartupWMClass, so it
    // falls through to the file name, which is compared without regard to case. Empty names must
    // not match the entries that lack a StartupWMClass.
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
    // Only the last part of a path counts: /usr/lib/libreoffice/program/libreoffice matches the
    // bare libreoffice here. The whole of that part must agree, so soffice.bin finds nothing.
    write("a-impress.desktop", "[Desktop Entry]\nName=LibreOffice Impress\nIcon=impress\nExec=libreoffice --impress %U\n");
    // The program is what env starts, after its assignments and without the quotes:
    // /opt/deck/bin/deck. It matches /usr/bin/deck by the name deck, while env itself must not
    // lead to this entry.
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

namespace {

// A failed ASSERT in this helper, as in the ones below, returns from the helper only; the calling
// test records the failure and continues.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile creates no missing folders, so the parent path has to exist before the file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One flat colour fills the whole image, so a single pixel later tells which file was chosen, even
// after scaling.
void writeImage(const QString &path, int pixels, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    // A new QImage holds uninitialised pixels until it is filled.
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// A file only its size says is too big: nothing is written into it.
void writeHuge(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(bytes)) << path.toStdString();
}

// The target comes first, as in QFile::link, which does not replace an existing file: a path used
// twice fails the assertion.
void link(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

} // namespace

// Entries are other programs' files: one that is a FIFO (or a link to one)
// would hold the reader, one far too big is no entry. A link to a plain file
// is an entry like any other.
TEST(DesktopEntries, areReadOnlyFromPlainFilesOfBoundedSize)
{
    QTemporaryDir folder, outside;
    // One FIFO lies outside and is reached through a link, the other stands in the searched folder
    // itself, so both ways of meeting one are covered.
    const FifoTrap fifo(outside.filePath(QStringLiteral("fifo")));
    const FifoTrap inPlace(folder.filePath(QStringLiteral("b-fifo.desktop")));
    ASSERT_TRUE(fifo.made() && inPlace.made());
    link(outside.filePath(QStringLiteral("fifo")), folder.filePath(QStringLiteral("a-fifo.desktop")));
    writeFile(outside.filePath(QStringLiteral("deck.desktop")),
              "[Desktop Entry]\nName=Linked Deck\nStartupWMClass=Linked\nExec=/opt/linked/linked\n");
    link(outside.filePath(QStringLiteral("deck.desktop")), folder.filePath(QStringLiteral("c-linked.desktop")));
    // The keys stand at the front and the padding behind them. Reading just the first
    // maxEntryBytes would still find a valid entry, so the test demands that the whole file be
    // refused for its size.
    writeFile(folder.filePath(QStringLiteral("d-big.desktop")),
              "[Desktop Entry]\nName=Big\nStartupWMClass=Big\nExec=big\n#"
                  + QByteArray(DesktopEntries::maxEntryBytes, 'x') + "\n");
    // The file name is e-deck, not deck, so the class "Deck" can match only through
    // StartupWMClass.
    writeFile(folder.filePath(QStringLiteral("e-deck.desktop")),
              "[Desktop Entry]\nName=Deck\nStartupWMClass=Deck\nExec=deck\n");
    const QStringList folders{folder.path()};

    // The FIFO rows use the file name without its suffix, the one thing about such an entry that
    // can be known without opening it.
    const struct
    {
        QString name; // the window's class, and the program
        std::optional<DesktopEntry> expected;
    } cases[] = {
        {"Linked", DesktopEntry{"Linked Deck", ""}},
        {"Deck", DesktopEntry{"Deck", ""}},
        {"a-fifo", std::nullopt},
        {"b-fifo", std::nullopt},
        {"Big", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DesktopEntries::find(folders, c.name, c.name), c.expected) << c.name.toStdString();
        // The Exec lines name their programs in lower case: "Linked" becomes "linked", the last
        // part of /opt/linked/linked.
        EXPECT_EQ(DesktopEntries::findByExec(folders, c.name.toLower()), c.expected) << c.name.toStdString();
    }
    // Asked only after all the lookups, since any one of them might have opened a FIFO.
    EXPECT_FALSE(fifo.heldAReader());
    EXPECT_FALSE(inPlace.heldAReader());
}

// Icons are other programs' files too: a theme's icon may well be a link to
// a plain file, but one that leads to a FIFO, or a file far too big, is no
// icon, wherever it stands (in a theme, as an absolute path, as a theme's
// index). Otherwise the icon theme rules hold: the size asked for, else the
// nearest; the user's theme, then the ones it inherits, then hicolor, then
// the plain folders.
TEST(DesktopIcons, comeOnlyFromPlainFilesOfBoundedSize)
{
    QTemporaryDir root, outside;
    const QString themes = root.filePath(QStringLiteral("icons"));
    const QString pixmaps = root.filePath(QStringLiteral("pixmaps"));
    const FifoTrap fifo(outside.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made());
    writeFile(themes + QStringLiteral("/hicolor/index.theme"),
              "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,scalable/apps\n"
              "[16x16/apps]\nSize=16\nType=Threshold\n"
              "[48x48/apps]\nSize=48\nType=Fixed\n"
              "[scalable/apps]\nSize=128\nMinSize=64\nMaxSize=256\nType=Scalable\n");
    // Mine names Trapped before hicolor, so the search has to get past a theme whose index cannot
    // be read to reach the icons of hicolor.
    writeFile(themes + QStringLiteral("/Mine/index.theme"),
              "[Icon Theme]\nName=Mine\nInherits=Trapped,hicolor\nDirectories=48x48/apps\n"
              "[48x48/apps]\nSize=48\n");
    link(outside.filePath(QStringLiteral("fifo")), themes + QStringLiteral("/Trapped/index.theme"));
    // Two icons share the name deck. Green at 48 proves that the link was followed; blue at 16
    // would mean that it was skipped for the nearest plain file.
    writeImage(themes + QStringLiteral("/hicolor/16x16/apps/deck.png"), 16, Qt::blue);
    writeImage(outside.filePath(QStringLiteral("deck.png")), 48, Qt::green);
    link(outside.filePath(QStringLiteral("deck.png")), themes + QStringLiteral("/hicolor/48x48/apps/deck.png"));
    writeImage(themes + QStringLiteral("/hicolor/16x16/apps/small.png"), 16, Qt::red);
    // The scalable folder covers 64 to 256, so 48 lies 16 below its range. It is still the nearest
    // folder that has this icon, and the 128-pixel image is reduced to 48.
    writeImage(themes + QStringLiteral("/hicolor/scalable/apps/large.png"), 128, Qt::cyan);
    // Both themes have this icon at exactly 48 pixels, so the colour shows which theme was
    // searched first.
    writeImage(themes + QStringLiteral("/Mine/48x48/apps/own.png"), 48, Qt::yellow);
    writeImage(themes + QStringLiteral("/hicolor/48x48/apps/own.png"), 48, Qt::black);
    writeImage(pixmaps + QStringLiteral("/plain.png"), 32, Qt::magenta);
    link(outside.filePath(QStringLiteral("fifo")), themes + QStringLiteral("/hicolor/48x48/apps/fifo.png"));
    // One byte above the limit is the smallest size that must be refused.
    writeHuge(themes + QStringLiteral("/hicolor/48x48/apps/big.png"), DesktopIcons::maxIconBytes + 1);
    const DesktopIcons::Search search{{QStringLiteral("Mine")}, {themes}, {pixmaps}};

    // Larger images are reduced to the 48 asked for, smaller ones keep their size: small stays 16
    // and plain stays 32. A name that climbs through ".." gives no icon, although a deck icon
    // exists in the folder it spells out.
    const struct
    {
        QString icon;
        QColor colour; // invalid: no icon
        int pixels = 0;
    } cases[] = {
        {"deck", Qt::green, 48},
        {"small", Qt::red, 16},
        {"large", Qt::cyan, 48}, // made smaller
        {"own", Qt::yellow, 48},
        {"plain", Qt::magenta, 32},
        {outside.filePath(QStringLiteral("deck.png")), Qt::green, 48},
        {"fifo", {}},
        {"big", {}},
        {outside.filePath(QStringLiteral("fifo")), {}},
        {"../hicolor/48x48/apps/deck", {}},
        {"missing", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const QImage image = DesktopIcons::image(search, c.icon, 48);
        // A default-made QColor is invalid, which marks the rows that expect no icon; their pixel
        // count is left at 0 and not compared.
        if (!c.colour.isValid()) {
            EXPECT_TRUE(image.isNull()) << c.icon.toStdString();
            continue;
        }
        // Leaves the test here, because reading a pixel of a null image below would be out of
        // range.
        ASSERT_FALSE(image.isNull()) << c.icon.toStdString();
        EXPECT_EQ(image.size(), QSize(c.pixels, c.pixels)) << c.icon.toStdString();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), c.colour) << c.icon.toStdString();
    }
    EXPECT_FALSE(fifo.heldAReader());
}

// A theme's sizes are another program's numbers, read within bounds: a folder
// whose numbers would overflow the sums of its distance from the size asked
// for is as far as its bounded numbers say, never nearest by accident. Each
// case's folder stands beside a plain one for 32 pixels, 16 from the 48
// asked for.
TEST(DesktopIcons, aThemesExtremeNumbersAreBounded)
{
    // The first row shows the danger: 1073741848 times 2 is 2147483696, beyond the 32-bit maximum
    // of 2147483647. Wrapped, it becomes -2147483600; its distance from 48 is 2147483648, which
    // wraps to a negative number and would beat the plain folder's 16. A chosen row must come out
    // below 16: with Size=48, a Threshold of 2147483647 still contains 48, and a hugely negative
    // Scale must not move the size away from it.
    const struct
    {
        const char *folder; // the keys of the folder's group
        bool chosen;        // its icon rather than the 32-pixel one
    } cases[] = {
        {"Size=1073741848\nScale=2\nType=Fixed", false},
        {"Size=2147483647\nType=Threshold", false},
        {"Size=100\nThreshold=-2147483648\nType=Threshold", false},
        {"Size=48\nThreshold=2147483647\nType=Threshold", true},
        {"Size=48\nScale=2147483647\nType=Fixed", false},
        {"Size=48\nScale=-2147483648\nType=Fixed", true},
        {"Size=128\nMinSize=-2147483648\nMaxSize=2147483647\nScale=2\nType=Scalable", true},
        {"Size=128\nMinSize=2147483647\nMaxSize=-2147483648\nType=Scalable", false},
    };
    // A fresh root for each row keeps one row's index and icons out of the next one's search.
    for (const auto &c : cases) {
        QTemporaryDir root;
        const QString themes = root.filePath(QStringLiteral("icons"));
        writeFile(themes + QStringLiteral("/hicolor/index.theme"),
                  QByteArray("[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps,crafted\n"
                             "[32x32/apps]\nSize=32\nType=Fixed\n[crafted]\n")
                      + c.folder + '\n');
        // Empty files are enough, because DesktopIcons::file picks a path from the index and does
        // not need a picture to decode.
        writeFile(themes + QStringLiteral("/hicolor/32x32/apps/deck.png"), "");
        writeFile(themes + QStringLiteral("/hicolor/crafted/deck.png"), "");
        const QString found = DesktopIcons::file(DesktopIcons::Search{{}, {themes}, {}}, QStringLiteral("deck"), 48);
        // Both files are called deck.png, so the name of the folder around the result tells them
        // apart: 32x32/apps ends in "apps".
        EXPECT_EQ(QFileInfo(found).dir().dirName().toStdString(), c.chosen ? "crafted" : "apps")
            << QByteArray(c.folder).replace('\n', ' ').toStdString();
    }
}

// A window class's icon is the one its desktop entry names, read away from
// the asker; an entry whose Icon is a FIFO gives none, and nothing waits on
// it.
TEST(DesktopAppIcons, areReadAwayFromTheAsker)
{
    QTemporaryDir dataHome, outside;
    const FifoTrap fifo(outside.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made());
    writeImage(outside.filePath(QStringLiteral("deck.png")), 48, Qt::green);
    // Entries belong in the applications folder below the data home. The icon path is written in
    // the file system's own encoding, as it has to be read back as a path.
    writeFile(dataHome.filePath(QStringLiteral("applications/deck.desktop")),
              "[Desktop Entry]\nName=Deck\nStartupWMClass=KorvaniDeck\nIcon="
                  + QFile::encodeName(outside.filePath(QStringLiteral("deck.png"))) + "\n");
    writeFile(dataHome.filePath(QStringLiteral("applications/trap.desktop")),
              "[Desktop Entry]\nName=Trap\nStartupWMClass=KorvaniTrap\nIcon="
                  + QFile::encodeName(outside.filePath(QStringLiteral("fifo"))) + "\n");
    // Set before the first icon is asked for, so that the lookups see the temporary entries.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    // An empty Search has no themes and no plain folders, so an icon can come only from the
    // absolute path in an entry.
    DesktopAppIcons icons{DesktopIcons::Search{}};
    QStringList found;
    // Connected before the first question, so no answer can be missed. The identifiers are kept in
    // the order in which they arrive.
    QObject::connect(&icons, &AppIcons::found, [&](const QString &identifier) { found += identifier; });
    const QStringList identifiers{QStringLiteral("KorvaniDeck"), QStringLiteral("KorvaniTrap"),
                                  QStringLiteral("KorvaniNobody")};
    // The first question returns nullopt, meaning not known yet, and sets the lookup going.
    for (const QString &identifier : identifiers)
        EXPECT_EQ(icons.icon(identifier), std::nullopt) << identifier.toStdString();
    // Waits for the three answers, for twenty seconds at most.
    const QDeadlineTimer deadline(20'000);
    // Answers arrive while events are processed. Names without an icon must be announced too, or
    // the count would never reach three.
    while (found.size() < identifiers.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Comparing the whole list also demands that answers come in the order of the questions, each
    // exactly once.
    EXPECT_EQ(found, identifiers);

    const std::optional<QImage> deck = icons.icon(QStringLiteral("KorvaniDeck"));
    ASSERT_TRUE(deck && !deck->isNull());
    EXPECT_EQ(deck->pixelColor(24, 24), QColor(Qt::green));
    // A null image means looked up and none found, unlike the nullopt from before the answer. An
    // asker can thus tell a settled "no" from one still pending.
    EXPECT_EQ(icons.icon(QStringLiteral("KorvaniTrap")), QImage());
    EXPECT_EQ(icons.icon(QStringLiteral("KorvaniNobody")), QImage());
    EXPECT_FALSE(fifo.heldAReader());
    // The environment belongs to the whole process, so a value left behind would reach later tests
    // and point at a deleted folder.
    qunsetenv("XDG_DATA_HOME");
}

TEST(KeyPosition, namesTheKeyWhereAUsKeyboardHasIt)
{
    // These are XKB key names: AE is the digit row, AD, AC and AB the letter rows from top to
    // bottom, and the number counts from the left. G is the fifth key of A, S, D, F, G, hence
    // AC05; P is the tenth from Q, hence AD10. Keys outside these rows, such as space and F1, have
    // no name here.
    const std::pair<Qt::Key, std::optional<QString>> cases[] = {
        {Qt::Key_G, "AC05"}, {Qt::Key_P, "AD10"}, {Qt::Key_A, "AC01"}, {Qt::Key_Q, "AD01"},
        {Qt::Key_Z, "AB01"}, {Qt::Key_M, "AB07"}, {Qt::Key_L, "AC09"}, {Qt::Key_1, "AE01"},
        {Qt::Key_0, "AE10"}, {Qt::Key_Space, std::nullopt}, {Qt::Key_F1, std::nullopt},
    };
    for (const auto &[key, name] : cases) {
        const std::optional<const char *> found = usKeyName(key);
        // Converted to QString first, since comparing two char pointers would compare addresses
        // instead of text.
        EXPECT_EQ(found ? std::optional(QString::fromLatin1(*found)) : std::nullopt, name) << key;
    }
}
