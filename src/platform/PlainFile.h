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

// Another program's file (a desktop entry, an icon), where a link is normal:
// as read(), but a link is followed, and then only to a plain file. What is
// not one (a FIFO, a device) is never opened.
std::optional<QByteArray> readThroughLinks(const QString &path, qint64 maxBytes);

// What a change of a file came to. Reasons are the system's words, such as
// "No space left on device".
struct Change
{
    // Why nothing changed; absent when the change is made.
    std::optional<QString> failure;
    // The change is made, but the folder could not be flushed after it: why
    // a power cut may still undo it.
    std::optional<QString> notFlushed;
};

// Replaces the file's contents whole: written to a new file beside it
// (`.<name>.korvani-XXXXXX`, hidden and marked as ours), flushed to the disk
// and renamed over it, then the folder flushed, every step checked. On a
// failure the file is as it was. A link, FIFO, device or folder in the file's
// place is left alone and the write fails. The new file has the old one's
// permissions, yet is always readable and writable by its owner.
Change replace(const QString &path, const QByteArray &bytes);

// Removes the file (a link itself, not what it points to), then flushes the
// folder; no failure when there was none.
Change remove(const QString &path);

// Removes the new files that replace() left beside `path` when the process
// ended before renaming one; only plain files of that exact name form go, so
// a person's `<name>.backup` or `<name>.orig01` stays.
void removeLeftovers(const QString &path);

// Makes the folder, and first any folder missing on the way to it (those
// with mode 0777, the folder itself with `mode`, both less the umask); a
// folder already there counts as made. The failure names the first step that
// failed with the system's words, such as "/home/u/.cache: Read-only file
// system", not a later step that failed only because of it.
std::optional<QString> makeFolder(const QString &path, int mode = 0777);

// What keep() came to.
struct Kept
{
    // Where the file is kept; absent on a failure.
    std::optional<QString> path;
    // Kept just now; false when `path` held the same file already.
    bool made = false;
    // Why it could not be kept.
    std::optional<QString> failure;
};

// Keeps the plain file at `path` under the first free name of `keptPath`,
// `keptPath-2` … `keptPath-99` beside it, on the disk (the folder flushed)
// before this answers: a copy of its bytes, never a second link to the same
// file; one this process may not read, or larger than 1 MiB, is moved there
// instead, so `path` is then gone. Never replaces anything there; when one of
// those names already holds this file (the same file or the same bytes), that
// one is the answer.
Kept keep(const QString &path, const QString &keptPath);

// Tests make flushing a folder fail; empty returns to fsync.
void useFolderFlushForTesting(int (*flush)(int fd));

} // namespace PlainFile
