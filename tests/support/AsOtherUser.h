#pragma once

#include <QFile>
#include <QString>

#include <sys/fsuid.h>
#include <unistd.h>

// While it lives, the calling thread meets files as another user (uid and
// gid 65534) does, without root's power to pass over file modes or the
// kernel's protected hard links: how a record root left behind (after one
// `sudo korvani`) looks to the person whose folder holds it. Only the file
// system identity of this one thread changes, so the rest of the process and
// the machine are untouched. Only root can take another's part: `active()`
// says whether it did.
class AsOtherUser
{
public:
    static constexpr unsigned id = 65534;

    AsOtherUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(id);
        ::setfsuid(id);
        // setfsuid answers the identity before the call, so a second call
        // tells whether the first took.
        m_active = unsigned(::setfsuid(id)) == id;
    }
    ~AsOtherUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    AsOtherUser(const AsOtherUser &) = delete;
    AsOtherUser &operator=(const AsOtherUser &) = delete;

    bool active() const { return m_active; }

    // Gives the file or folder to that user (as root, before taking its part).
    static bool give(const QString &path)
    {
        return ::lchown(QFile::encodeName(path).constData(), id, id) == 0;
    }

private:
    bool m_active = false;
};
