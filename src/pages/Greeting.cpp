/*
 * Joins a phrase for the hour with the user's first name; only text() without arguments reads the
 * clock and the account, the rest depends on its arguments alone.
 */
#include "pages/Greeting.h"

#include "platform/UserAccount.h"

#include <QTime>

QString Greeting::phrase(int hour)
{
    // The first bound above the hour wins, so 5 is already morning and 18 already evening.
    if (hour < 5)
        return QStringLiteral("Working late");
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 18)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString Greeting::firstName(const QString &fullName)
{
    // Skipping empty pieces keeps leading spaces from giving an empty name.
    return fullName.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

QString Greeting::text(int hour, const QString &fullName)
{
    const QString name = firstName(fullName);
    return name.isEmpty() ? phrase(hour) : phrase(hour) + QStringLiteral(", ") + name;
}

QString Greeting::text()
{
    return text(QTime::currentTime().hour(), UserAccount::fullName());
}
