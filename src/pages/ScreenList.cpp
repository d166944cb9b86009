/*
 * Keeps a QML-ready copy of the screen list, rebuilds it whole on each screen signal and tells QML
 * only when the result differs.
 */
#include "pages/ScreenList.h"

#include <QGuiApplication>
#include <QScreen>

ScreenList::ScreenList(QObject *parent) : QObject(parent)
{
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        refresh();
    });
    // Told from the leaving screen's destructor, after the application's list
    // has dropped it.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenList::refresh);
    // Filled without a signal, as nothing can listen to this object during its construction.
    m_entries = ScreenEntry::toQml(ScreenEntry::current());
}

void ScreenList::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenList::refresh);
}

void ScreenList::refresh()
{
    const QVariantList entries = ScreenEntry::toQml(ScreenEntry::current());
    // A screen that only moves keeps its title and number, so nothing is emitted.
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit entriesChanged();
}
