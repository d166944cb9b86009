/*
 * Checks that font files are registered from the resource folder and that each text role resolves
 * to its intended face. Registration fills Qt's font database, which belongs to the whole process,
 * so faces added by one test are still there in the next and the order of the tests matters. The
 * resource root is redirected only around registerAll. Tests that need the real font files are
 * skipped where these are absent.
 */
#include "design/Font.h"
#include "design/Fonts.h"
#include "platform/Bundle.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString shippedFont(const char *file)
{
    return QStringLiteral(KORVANI_FONTS_DIR "/") + QLatin1String(file);
}

bool hasShippedFonts()
{
    // These are the two files that the first test copies.
    return QFile::exists(shippedFont("IBMPlexMono_400Regular.ttf"))
        && QFile::exists(shippedFont("AtkinsonHyperlegible_400Regular.ttf"));
}

// Runs first in this process: the database starts without the faces.
TEST(Fonts, RegistersTtfFilesOfAnyCaseAndNothingElse)
{
    if (!hasShippedFonts())
        GTEST_SKIP() << "the font files are fetched by scripts/setup.sh";
    // Only a family that was absent before can prove that registerAll added it, or that it left
    // the other one out.
    if (QFontDatabase::families().contains(QStringLiteral("IBM Plex Mono"))
        || QFontDatabase::families().contains(QStringLiteral("Atkinson Hyperlegible")))
        GTEST_SKIP() << "the system already has the faces, so registration cannot be told apart";

    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Fonts")));
    const QString folder = root.filePath(QStringLiteral("Fonts"));
    // Each copy tests one rule: the extension .TTF counts in capitals too, and a valid font named
    // .otf is left out, so the name decides and not the content. The empty broken.ttf, created by
    // opening it for writing, must not keep the good file from being registered.
    QFile::copy(shippedFont("IBMPlexMono_400Regular.ttf"), folder + QStringLiteral("/Plex.TTF"));
    QFile::copy(shippedFont("AtkinsonHyperlegible_400Regular.ttf"), folder + QStringLiteral("/Atkinson.otf"));
    QFile(folder + QStringLiteral("/broken.ttf")).open(QIODevice::WriteOnly);

    Bundle::setResourceRootForTesting(root.path());
    Fonts::registerAll();
    // Reset at once, since the temporary folder is deleted when root goes out of scope.
    Bundle::setResourceRootForTesting(QString());

    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("IBM Plex Mono")));
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Atkinson Hyperlegible")));
}

TEST(Fonts, AMissingFolderRegistersNothingAndTextKeepsItsSize)
{
    QTemporaryDir root;
    Bundle::setResourceRootForTesting(root.path());
    const int before = QFontDatabase::families().size();
    Fonts::registerAll();
    Bundle::setResourceRootForTesting(QString());
    EXPECT_EQ(QFontDatabase::families().size(), before);
    // The size has to hold even if the requested face is absent and Qt substitutes another.
    EXPECT_EQ(QFontInfo(Font::body(13)).pixelSize(), 13);
}

TEST(FontRoles, EachRolePicksItsFaceByTheFlag)
{
    if (!hasShippedFonts())
        GTEST_SKIP() << "the font files are fetched by scripts/setup.sh";
    // registerAll looks in the subfolder Fonts of the root, so the root is the parent of the fonts
    // directory.
    Bundle::setResourceRootForTesting(QStringLiteral(KORVANI_FONTS_DIR "/.."));
    Fonts::registerAll();
    Bundle::setResourceRootForTesting(QString());

    struct Case
    {
        QFont font;
        const char *family;
        const char *style;
    };
    const Case cases[] = {
        {Font::display(48), "Big Shoulders Display", "Black"},
        {Font::display(48, false), "Big Shoulders Display", "Bold"},
        {Font::body(13), "Atkinson Hyperlegible", "Regular"},
        {Font::body(13, true), "Atkinson Hyperlegible", "Bold"},
        {Font::mono(11), "IBM Plex Mono", "Medium"},
        {Font::mono(11, false), "IBM Plex Mono", "Regular"},
    };
    for (const Case &c : cases) {
        // QFontInfo reports the font that Qt really resolved, not the one requested, so a face
        // that was not registered shows up here as a different family or style.
        const QFontInfo info(c.font);
        EXPECT_EQ(info.family(), QLatin1String(c.family)) << c.family << " " << c.style;
        EXPECT_EQ(info.styleName(), QLatin1String(c.style)) << c.family << " " << c.style;
        EXPECT_EQ(info.pixelSize(), c.font.pixelSize());
    }
    EXPECT_EQ(Font::display(56).pixelSize(), 56);
    // Pixel sizes are whole numbers, and 11.5 is rounded up.
    EXPECT_EQ(Font::body(11.5).pixelSize(), 12);
}

} // namespace
