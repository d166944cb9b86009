#include "platform/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {reason(errno), {}};
    // The new file keeps the old one's permissions (mkostemp makes it 0600).
    if (status.st_mode != 0)
        ::fchmod(fd, status.st_mode & 07777);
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
    const QString prefix = target.fileName() + QLatin1Char('.');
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

void useFolderFlushForTesting(int (*flush)(int fd))
{
    folderFlush() = flush ? flush : ::fsync;
}

} // namespace PlainFile
