/*
 * Looks up the password entry of the real user id and cuts the full name out of its comment field.
 */
#include "platform/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

QString UserAccount::fullNameOf(const QString &gecos)
{
    return gecos.section(QLatin1Char(','), 0, 0);
}

QString UserAccount::fullName()
{
    const passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    return fullNameOf(QString::fromLocal8Bit(entry->pw_gecos));
}
