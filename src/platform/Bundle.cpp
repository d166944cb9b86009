/*
 * Finds the resources folder and builds paths inside it. Each call searches again through
 * resourceRoot(), so a root set for testing takes effect at once and wins over the other places.
 */
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Bundle {
namespace {

// Returned by reference, so the setter writes the very string that resourceRoot() reads.
QString &testingRoot()
{
    static QString root;
    return root;
}

} // namespace

QString resourceRoot()
{
    if (!testingRoot().isEmpty())
        return testingRoot();
    const QString besideExecutable = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    if (QFileInfo(besideExecutable).isDir())
        return besideExecutable;
    // Installed: <prefix>/bin/korvani reads <prefix>/share/korvani.
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvani"));
    if (QFileInfo(installed).isDir())
        return installed;
    // The last resort is a path fixed at build time, returned without checking that it exists.
    return QStringLiteral(KORVANI_RESOURCE_DIR);
}

QString resourcePath(const QString &name, const QString &extension)
{
    const QString path = QDir(resourceRoot()).filePath(name + QLatin1Char('.') + extension);
    return QFileInfo(path).isFile() ? path : QString();
}

QString resourceFolder(const QString &name)
{
    return QDir(resourceRoot()).filePath(name);
}

void setResourceRootForTesting(const QString &root)
{
    testingRoot() = root;
}

} // namespace Bundle
