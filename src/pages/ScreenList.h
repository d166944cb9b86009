#pragma once

#include "pages/ScreenEntry.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QScreen;

// The connected screens for the display menus, as the QML singleton Screens:
// {name, id} per screen (ScreenEntry), told again whenever a screen comes,
// goes or changes size, so an open page never offers a screen that is gone.
class ScreenList : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Screens)
    QML_SINGLETON
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    explicit ScreenList(QObject *parent = nullptr);

    QVariantList entries() const { return m_entries; }
    // ScreenEntry::settingInEffect over `entries`: the display choice the
    // menus tick.
    Q_INVOKABLE static QString inEffect(const QString &display, const QVariantList &screens)
    {
        return ScreenEntry::settingInEffect(display, ScreenEntry::fromQml(screens));
    }

signals:
    void entriesChanged();

private:
    void watch(QScreen *screen);
    void refresh();

    QVariantList m_entries;
};
