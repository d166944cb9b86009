#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A tiny tmpfs at a folder of the test's own, to see what writes do when the
// disk is full. It is mounted in a mount namespace of the calling thread only
// (as root, or as root of a user namespace of its own), so nothing else on
// the machine sees it; the destructor takes it away again.
class TinyDisk
{
public:
    // Mounts 64 KiB (16 pages, one for each small file) at `folder` (made if missing); `failure()` says why when
    // that is not possible here.
    explicit TinyDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_failure = mount();
    }
    ~TinyDisk()
    {
        if (!m_failure)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    const std::optional<QString> &failure() const { return m_failure; }

    // Fills what is left with one file; true when the disk is then full.
    bool fill() const
    {
        const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) { }
        while (::write(fd, block.constData(), 1) == 1) { }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    std::optional<QString> mount() const
    {
        if (::unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            writeFile("/proc/self/setgroups", "deny");
            writeFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1");
            writeFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1");
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts cannot be made private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            return QStringLiteral("no tmpfs can be mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    static void writeFile(const char *path, const QByteArray &text)
    {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QString m_folder;
    std::optional<QString> m_failure;
};
