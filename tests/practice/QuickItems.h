#pragma once

#include <QQuickItem>

// Finds items along the visual tree: a Repeater's items have no QObject
// parent to find them by.
namespace QuickItems {

inline QQuickItem *find(QQuickItem *from, const QString &name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems()) {
        if (QQuickItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

} // namespace QuickItems
