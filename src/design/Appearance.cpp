/*
 * Caches whether the palette is dark and signals only when an application palette change flips
 * that answer.
 */
#include "design/Appearance.h"

#include "design/Colors.h"

#include <QCoreApplication>
#include <QEvent>

Appearance *Appearance::instance()
{
    static Appearance *const watcher = new Appearance;
    return watcher;
}

Appearance::Appearance()
    : m_dark(appearanceIsDark())
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        recheck();
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void Appearance::recheck()
{
    const bool dark = appearanceIsDark();
    if (dark == m_dark)
        return;
    // Stored before the signal, so a slot that calls isDark() gets the new value.
    m_dark = dark;
    emit changed();
}
