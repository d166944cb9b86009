#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

// One item of a menu or picker: the text it shows and the value it writes.
struct MenuChoice
{
    QString title;
    QString value;

    bool operator==(const MenuChoice &) const = default;

    // For QML: a list of {title, value} objects.
    static QVariantList toQml(const std::vector<MenuChoice> &choices)
    {
        QVariantList list;
        for (const MenuChoice &c : choices)
            list << QVariantMap{{QStringLiteral("title"), c.title}, {QStringLiteral("value"), c.value}};
        return list;
    }
};
