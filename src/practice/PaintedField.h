#pragma once

#include <QQuickPaintedItem>

// Sets one field of a painted item: on a real change, tells QML (the item's
// `changed` signal) and repaints. Returns whether it changed.
template <typename Item, typename T>
bool setPaintedField(Item *item, T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    emit item->changed();
    item->update();
    return true;
}
