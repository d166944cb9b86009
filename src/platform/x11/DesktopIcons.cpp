/*
 * Finds the file of a named icon and decodes it to an image no larger than the size asked for. The
 * search goes theme by theme, each followed by the themes it inherits from, then hicolor, then the
 * plain folders. Within a theme, the index file describes the size folders, and the one nearest to
 * the wanted size that really holds the icon wins. Index files and icons are other programs' data,
 * so names, numbers, file sizes and decoded sizes are bounded before use.
 */
#include "platform/x11/DesktopIcons.h"

#include "platform/PlainFile.h"
#include "platform/x11/DesktopEntries.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace DesktopIcons {
namespace {

// One of a theme's folders of icons drawn for a size.
struct SizeFolder
{
    // Decides which sizes a folder serves: fixed only its own, scalable from minSize to maxSize,
    // threshold its own give or take `threshold`.
    enum class Kind { fixed, scalable, threshold };
    QString name;
    Kind kind = Kind::threshold;
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    int scale = 1;
};

// What is kept of a theme's index: its usable folders in the order listed, which settles ties, and
// the themes to try when it lacks an icon.
struct Theme
{
    std::vector<SizeFolder> folders;
    QStringList parents;
};

// Inheritance deeper than this is a loop or a joke.
constexpr int maxThemeDepth = 16;
// Far above what any real image holds, in megabytes decoded.
constexpr int maxDecodedMegabytes = 16;

// A name that stays inside the folder it is looked up in.
bool isPlainName(const QString &name)
{
    // The name becomes one part of a path, so a slash or a dot name would lead the lookup to
    // another folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// A plain file, or a link to one; looked at, never opened.
bool isPlainFile(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// A theme's sizes and scales are another program's numbers: kept within
// these when read, far beyond any real theme's, so that working out a
// folder's distance from a size cannot overflow.
constexpr int maxPixels = 1 << 16;
// With these limits the largest bound distance() works out is (65536 + 65536) * 64 = 8388608, well
// within an int.
constexpr int maxScale = 64;

// The key's number, within [low, high]; `fallback` when it is none.
int number(const std::map<QString, QString> &keys, const char *key, int fallback, int low, int high)
{
    // A number out of range is moved to the nearest limit, while a missing key, text or a number
    // too big for an int gives the fallback. For Scale, "0" becomes 1 by the limit and "x" becomes
    // 1 by the fallback.
    const auto found = keys.find(QLatin1String(key));
    bool ok = false;
    const int value = found != keys.end() ? found->second.toInt(&ok) : 0;
    return ok ? std::clamp(value, low, high) : fallback;
}

QStringList list(const std::map<QString, QString> &keys, const char *key)
{
    const auto found = keys.find(QLatin1String(key));
    QStringList items;
    if (found != keys.end()) {
        for (const QString &item : found->second.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items += item.trimmed();
    }
    return items;
}

// The theme's index, from the first of the folders that has one.
std::optional<Theme> readTheme(const Search &search, const QString &name)
{
    // Only the index is taken from a single folder; the icons themselves are later looked for
    // under each of the theme folders.
    for (const QString &root : search.themeFolders) {
        const std::optional<QByteArray> bytes =
            PlainFile::readThroughLinks(root + QLatin1Char('/') + name + QStringLiteral("/index.theme"), maxIndexBytes);
        if (!bytes)
            continue;
        const DesktopEntries::KeyFile groups = DesktopEntries::keyFile(*bytes);
        const auto head = groups.find(QStringLiteral("Icon Theme"));
        if (head == groups.end())
            continue;
        Theme theme;
        theme.parents = list(head->second, "Inherits");
        std::set<QString> seen;
        // A folder counts once even when both lists name it, and only if the index has a group
        // that describes it.
        for (const QString &folder : list(head->second, "Directories") + list(head->second, "ScaledDirectories")) {
            const auto group = groups.find(folder);
            if (group == groups.end() || !seen.insert(folder).second || folder.contains(QLatin1String("..")))
                continue;
            const std::map<QString, QString> &keys = group->second;
            SizeFolder size{folder};
            // The fallback 0 marks a missing size, and such a folder is left out because no
            // distance could be measured from it.
            size.size = number(keys, "Size", 0, 0, maxPixels);
            if (size.size <= 0)
                continue;
            const QString kind = keys.count(QStringLiteral("Type")) ? keys.at(QStringLiteral("Type")) : QString();
            // A missing or unknown type counts as threshold.
            size.kind = kind == QLatin1String("Fixed")        ? SizeFolder::Kind::fixed
                : kind == QLatin1String("Scalable")           ? SizeFolder::Kind::scalable
                                                              : SizeFolder::Kind::threshold;
            // Both limits default to the folder's own size, so a scalable folder that names
            // neither serves just that size.
            size.minSize = number(keys, "MinSize", size.size, 0, maxPixels);
            size.maxSize = number(keys, "MaxSize", size.size, 0, maxPixels);
            size.threshold = number(keys, "Threshold", 2, 0, maxPixels);
            size.scale = number(keys, "Scale", 1, 1, maxScale);
            theme.folders.push_back(size);
        }
        return theme;
    }
    return std::nullopt;
}

// How far a folder's icons are from `pixels` at scale 1; 0 for a folder
// made for that size.
int distance(const SizeFolder &folder, int pixels)
{
    // Example: size 48 with threshold 2 covers 46 to 50, so 48 pixels gives 0 and 64 gives 64 - 50
    // = 14.
    pixels = std::clamp(pixels, 0, maxPixels);
    int low = folder.size;
    int high = folder.size;
    switch (folder.kind) {
    case SizeFolder::Kind::fixed: break;
    case SizeFolder::Kind::scalable:
        low = folder.minSize;
        high = folder.maxSize;
        break;
    case SizeFolder::Kind::threshold:
        low = folder.size - folder.threshold;
        high = folder.size + folder.threshold;
        break;
    }
    // The range is compared in real pixels: size 24 with threshold 2 at scale 2 covers 44 to 52. A
    // request for 48 falls inside, yet is answered with 1 below, so that a scale 1 folder made for
    // 48 wins.
    low *= folder.scale;
    high *= folder.scale;
    const int off = pixels < low ? low - pixels : pixels > high ? pixels - high : 0;
    // A folder for another scale never matches exactly.
    return off == 0 && folder.scale != 1 ? 1 : off;
}

// The theme's file for the icon: in a folder made for the size, else in the
// one nearest to it.
QString lookUp(const Search &search, const QString &themeName, const Theme &theme, const QString &icon, int pixels,
               const QStringList &suffixes)
{
    QString nearest;
    int nearestDistance = INT_MAX;
    for (const SizeFolder &folder : theme.folders) {
        const int off = distance(folder, pixels);
        // Skips folders that cannot improve on the file in hand without touching the disk. Of two
        // equally near folders the one listed first wins.
        if (off >= nearestDistance)
            continue;
        for (const QString &root : search.themeFolders) {
            for (const QString &suffix : suffixes) {
                const QString path = QStringLiteral("%1/%2/%3/%4.%5").arg(root, themeName, folder.name, icon, suffix);
                // Once a file of this folder is taken, the distances are equal and the remaining
                // roots and suffixes are passed over. The earlier root therefore wins, and within
                // a root the earlier suffix.
                if (off < nearestDistance && isPlainFile(path)) {
                    if (off == 0)
                        return path;
                    nearest = path;
                    nearestDistance = off;
                }
            }
        }
    }
    return nearest;
}

// Goes depth first: a theme's own icon, even of a poor size, is preferred to a perfect one from a
// parent. `visited` is shared by the whole search, so a theme reached by two ways is read once and
// a loop of parents ends.
QString findInTheme(const Search &search, const QString &themeName, const QString &icon, int pixels,
                    const QStringList &suffixes, std::set<QString> &visited, int depth)
{
    if (depth > maxThemeDepth || !isPlainName(themeName) || !visited.insert(themeName).second)
        return {};
    const std::optional<Theme> theme = readTheme(search, themeName);
    if (!theme)
        return {};
    if (QString found = lookUp(search, themeName, *theme, icon, pixels, suffixes); !found.isEmpty())
        return found;
    for (const QString &parent : theme->parents) {
        if (QString found = findInTheme(search, parent, icon, pixels, suffixes, visited, depth + 1); !found.isEmpty())
            return found;
    }
    return {};
}

// The file suffixes of the icon formats the image reader knows.
QStringList readableSuffixes()
{
    QStringList suffixes;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // The order is the order of preference. SVG support comes from a Qt plugin, so the suffix is
    // offered only where the reader has it.
    for (const char *suffix : {"png", "svg", "xpm"}) {
        if (formats.contains(suffix))
            suffixes += QLatin1String(suffix);
    }
    return suffixes;
}

} // namespace

// The order of the folders is their priority: the user's ~/.icons comes before the data folders.
// Without a theme name the list of themes stays empty and the search begins with hicolor.
Search Search::ofSession()
{
    Search search;
    const QString userTheme = QIcon::themeName();
    if (!userTheme.isEmpty())
        search.themes += userTheme;
    search.themeFolders += QDir::homePath() + QStringLiteral("/.icons");
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        search.themeFolders += data + QStringLiteral("/icons");
    search.plainFolders += QStringLiteral("/usr/share/pixmaps");
    return search;
}

QString file(const Search &search, const QString &icon, int pixels)
{
    // An entry may name a file outright; if that file is missing the answer is empty, with no
    // search by name.
    if (QDir::isAbsolutePath(icon))
        return isPlainFile(icon) ? icon : QString();
    if (!isPlainName(icon))
        return {};
    const QStringList suffixes = readableSuffixes();
    std::set<QString> visited;
    // hicolor is the common fallback of icon themes, so it comes last. If a theme has already
    // inherited from it, `visited` makes this second try return at once.
    for (const QString &theme : search.themes + QStringList{QStringLiteral("hicolor")}) {
        if (QString found = findInTheme(search, theme, icon, pixels, suffixes, visited, 0); !found.isEmpty())
            return found;
    }
    // These folders have no index or sizes, so the first file with a matching name is taken.
    for (const QString &folder : search.plainFolders) {
        for (const QString &suffix : suffixes) {
            const QString path = QStringLiteral("%1/%2.%3").arg(folder, icon, suffix);
            if (isPlainFile(path))
                return path;
        }
    }
    return {};
}

// Gives a null image when there is no file, when it cannot be read within maxIconBytes or when it
// does not decode.
QImage image(const Search &search, const QString &icon, int pixels)
{
    const QString path = file(search, icon, pixels);
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt
                                                           : PlainFile::readThroughLinks(path, maxIconBytes);
    if (!bytes)
        return {};
    // The image is decoded from the bytes already read, so the file is not opened a second time.
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QImageReader reader(&buffer, format);
    // An image that would need more memory than this fails to decode, so a small file cannot
    // unpack into a huge picture.
    reader.setAllocationLimit(maxDecodedMegabytes);
    // A vector image is drawn at the wanted size directly, which keeps it sharp; other formats
    // arrive in their stored size.
    if (format == "svg")
        reader.setScaledSize(QSize(pixels, pixels));
    const QImage read = reader.read();
    // Only ever shrinks: at 48 pixels an image of 128 by 64 becomes 48 by 24, while one of 32 by
    // 32 is returned as it is. A failed read has no width or height and passes through as a null
    // image.
    if (read.width() > pixels || read.height() > pixels)
        return read.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return read;
}

} // namespace DesktopIcons
