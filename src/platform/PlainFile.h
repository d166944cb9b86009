#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Small files of our own (stored records, the autostart entry, Korvani.conf)
// read and written so that nothing else can stand in for them: only a plain
// file counts, never what a link points to, a FIFO, a device or a folder.
namespace PlainFile {

// The file's bytes; absent when it is missing, is anything but a plain file
// (a link included), holds more than `maxBytes` or cannot be read. Never
// blocks on a FIFO in its place.
std::optional<QByteArray> read(const QString &path, qint64 maxBytes);

// True when `path` is a plain file (not a link) of at most `maxBytes`.
bool isPlain(const QString &path, qint64 maxBytes);

// Replaces the file's contents whole: written to a new file beside it,
// flushed to the disk and renamed over it, then the folder flushed, every
// step checked. Absent once the bytes are on the disk; otherwise the reason
// (the system's words, such as "No space left on device"), and the file is as
// it was. A link, FIFO, device or folder in the file's place is left alone
// and the write fails.
std::optional<QString> replace(const QString &path, const QByteArray &bytes);

// Removes the file (a link itself, not what it points to); absent when it is
// gone, also when there was none.
std::optional<QString> remove(const QString &path);

} // namespace PlainFile
