#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The icons that desktop entries name: a name in the desktop's icon themes or
// an absolute path. Icons are other programs' files: only plain files (or
// links to them) of bounded size are read, decoded from memory, never opened
// by the image reader itself. A lookup may wait on a stalled network folder,
// so this is not for the main thread.
namespace DesktopIcons {

// Where icons are looked for.
struct Search
{
    // The user's theme first; "hicolor", where every theme falls back, is
    // looked in after it anyway.
    QStringList themes;
    // The folders that hold the themes (~/.icons, <data folder>/icons).
    QStringList themeFolders;
    // Folders of plain icon files, looked in last (/usr/share/pixmaps).
    QStringList plainFolders;

    // The user's theme as Qt knows it, and the folders the icon theme rules
    // name, worked out without touching the file system. Main thread.
    static Search ofSession();
};

// Far above any real icon file or theme index.
constexpr qint64 maxIconBytes = 4 * 1024 * 1024;
constexpr qint64 maxIndexBytes = 1024 * 1024;

// The file for `icon` at `pixels`: an absolute path as it is; a name looked
// up in the themes and the folders each theme inherits from, taking the
// directory made for the size, else the nearest size, then in the plain
// folders. Only the formats the image reader knows count. Empty when none.
QString file(const Search &search, const QString &icon, int pixels);

// The icon as an image of at most `pixels` on its longer side; null when it
// is not found or cannot be read.
QImage image(const Search &search, const QString &icon, int pixels);

} // namespace DesktopIcons
