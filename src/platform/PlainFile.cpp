#include "platform/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlainFile {
namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notPlain(const QString &path)
{
    return QStringLiteral("%1 is not a plain file").arg(QFileInfo(path).fileName());
}

// close() can be where a deferred write error shows.
bool closeChecked(int fd)
{
    return ::close(fd) == 0 || errno == EINTR;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

using FolderFlush = int (*)(int fd);

FolderFlush &folderFlush()
{
    static FolderFlush flush = ::fsync;
    return flush;
}

// A rename or unlink reaches the disk with the folder that holds the name.
std::optional<QString> flushFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return reason(errno);
    const bool flushed = folderFlush()(dir) == 0 || errno == EINVAL; // some file systems cannot flush a folder
    const int error = errno;
    ::close(dir);
    if (!flushed)
        return reason(error);
    return std::nullopt;
}

// A file replace() is making is hidden and marked as ours, so that no name a
// person gives a file beside the record (settings.json.backup,
// recents.json.orig01) is ever taken for one.
QString temporaryPrefix(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".korvani-");
}

// mkostemp's six characters.
bool isTemporarySuffix(QStringView suffix)
{
    if (suffix.size() != 6)
        return false;
    for (const QChar c : suffix) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// Names keep() tries beyond the first: `<kept>-2` … `<kept>-99`.
constexpr int maxKeptNames = 99;
// Larger files are moved aside, not copied (nor compared byte for byte).
constexpr qint64 maxCopiedBytes = 1024 * 1024;

// Whether `name` is a plain file holding what the file of `status` at `path`
// holds: the same file under a second name, or the same bytes.
bool holdsSame(const QString &name, const struct stat &status, const QString &path)
{
    struct stat other = {};
    if (::lstat(QFile::encodeName(name).constData(), &other) != 0 || !S_ISREG(other.st_mode))
        return false;
    if (other.st_dev == status.st_dev && other.st_ino == status.st_ino)
        return true;
    if (other.st_size != status.st_size || status.st_size > maxCopiedBytes)
        return false;
    const std::optional<QByteArray> kept = read(name, maxCopiedBytes);
    return kept && kept == read(path, maxCopiedBytes);
}

// Copies the open file `in` into `target`, which must not exist yet, and
// flushes the copy to the disk; 0 when done, else the error (EEXIST when
// taken).
int copyNew(int in, const QByteArray &target)
{
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return errno;
    int error = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(in, buffer.data(), size_t(buffer.size()), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !writeAll(out, QByteArray::fromRawData(buffer.constData(), got)))) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        at += got;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (!closeChecked(out) && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

// Moves `source` to `target` unless something is there already; 0 when done,
// else the error (EEXIST when taken). Where the file system cannot rename
// without replacing, a second link and then the first one gone does the same.
int moveNew(const QByteArray &source, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

// The bytes of an open file descriptor, which it closes; absent unless it is
// a plain file of at most `maxBytes` (and, given `expected`, that very file).
std::optional<QByteArray> readOpened(int fd, qint64 maxBytes, const struct stat *expected = nullptr)
{
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes
        || (expected && (status.st_dev != expected->st_dev || status.st_ino != expected->st_ino))) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // The file may have grown since the check.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> read(const QString &path, qint64 maxBytes)
{
    // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a FIFO from holding us.
    return readOpened(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC),
                      maxBytes);
}

std::optional<QByteArray> readThroughLinks(const QString &path, qint64 maxBytes)
{
    // Looked at before opening: opening a device can already do something (a
    // terminal, a tape). Opened without blocking all the same, and checked to
    // be the file looked at, in case something else took its place meanwhile.
    const QByteArray local = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(local.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes)
        return std::nullopt;
    return readOpened(::open(local.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), maxBytes, &status);
}

bool isPlain(const QString &path, qint64 maxBytes)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size <= maxBytes;
}

Change replace(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(target.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return {notPlain(path), {}};
    } else if (errno != ENOENT) {
        return {reason(errno), {}};
    }

    const QFileInfo info(path);
    QByteArray temporary = QFile::encodeName(info.path() + QLatin1Char('/') + temporaryPrefix(info)) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {reason(errno), {}};
    // The new file keeps the old one's permissions (mkostemp makes it 0600),
    // but is always readable and writable by its owner: a record Korvani
    // cannot read back is a setting lost.
    if (status.st_mode != 0)
        ::fchmod(fd, (status.st_mode & 07777) | S_IRUSR | S_IWUSR);
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.constData());
        return Change{reason(error), {}};
    };
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!closeChecked(fd))
        return fail(errno);

    // Checked again at the last moment: whatever came into the file's place
    // in the meantime is not replaced.
    if (::lstat(target.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        ::unlink(temporary.constData());
        return {notPlain(path), {}};
    }
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);

    // From here on the file holds the new bytes, whatever the folder says.
    return {{}, flushFolder(path)};
}

Change remove(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return {errno == ENOENT ? std::nullopt : std::optional(reason(errno)), {}};
    return {{}, flushFolder(path)};
}

void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = temporaryPrefix(target);
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !isTemporarySuffix(QStringView(name).mid(prefix.size())))
            continue;
        const QByteArray local = QFile::encodeName(folder.filePath(name));
        struct stat status = {};
        if (::lstat(local.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(local.constData());
    }
}

std::optional<QString> makeFolder(const QString &path, int mode)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), mode_t(mode)) == 0 || errno == EEXIST)
        return std::nullopt;
    if (errno != ENOENT)
        return path + QStringLiteral(": ") + reason(errno);
    // A folder on the way is missing: whatever keeps it from being made is
    // the cause to tell.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return path + QStringLiteral(": ") + reason(ENOENT);
    if (std::optional<QString> failure = makeFolder(path.left(slash)))
        return failure;
    if (::mkdir(encoded.constData(), mode_t(mode)) == 0 || errno == EEXIST)
        return std::nullopt;
    return path + QStringLiteral(": ") + reason(errno);
}

Kept keep(const QString &path, const QString &keptPath)
{
    const QByteArray source = QFile::encodeName(path);
    struct stat status = {};
    if (::lstat(source.constData(), &status) != 0)
        return {{}, false, reason(errno)};
    if (!S_ISREG(status.st_mode))
        return {{}, false, notPlain(path)};

    QStringList names{keptPath};
    for (int n = 2; n <= maxKeptNames; ++n)
        names << keptPath + QStringLiteral("-%1").arg(n);
    // Kept before (and not yet replaced): not kept twice.
    for (const QString &name : names) {
        if (holdsSame(name, status, path))
            return {name, false, {}};
    }

    // A file Korvani may read is copied, so that the record and the kept
    // file are never one file a person's editor changes both of. One it may
    // not read (another user's, or mode 000) can only be moved aside, and so
    // is one too large to copy at no cost.
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0 && errno != EACCES && errno != EPERM)
        return {{}, false, reason(errno)};
    struct stat opened = {};
    if (in >= 0 && (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        ::close(in);
        return {{}, false, notPlain(path)};
    }
    const bool moving = in < 0 || opened.st_size > maxCopiedBytes;
    const auto answer = [in](Kept kept) {
        if (in >= 0)
            ::close(in);
        return kept;
    };
    // The bytes of a file that is moved reach the disk too: whoever wrote it
    // may never have flushed it. One Korvani may not open has nothing of ours
    // to flush.
    if (moving && in >= 0 && ::fsync(in) != 0)
        return answer({{}, false, reason(errno)});

    for (const QString &name : names) {
        const QByteArray target = QFile::encodeName(name);
        const int error = moving ? moveNew(source, target) : copyNew(in, target);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return answer({{}, false, reason(error)});
        // Kept only once it is on the disk: a name the folder may yet lose
        // keeps nothing. A copy goes again, a moved file back to its name.
        if (std::optional<QString> notFlushed = flushFolder(name)) {
            if (moving)
                moveNew(target, source);
            else
                ::unlink(target.constData());
            return answer({{}, false, std::move(notFlushed)});
        }
        return answer({name, true, {}});
    }
    return answer({{}, false,
                   QStringLiteral("%1 and the names after it up to %1-%2 are taken")
                       .arg(QFileInfo(keptPath).fileName())
                       .arg(maxKeptNames)});
}

void useFolderFlushForTesting(int (*flush)(int fd))
{
    folderFlush() = flush ? flush : ::fsync;
}

} // namespace PlainFile
