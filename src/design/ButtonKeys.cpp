#include "design/ButtonKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Return, or Enter on the keypad, with no other modifier held: Ctrl+Return
// and the like stay chords for shortcuts.
bool pressKey(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The enabled button the window's keys go to, if `watched` is one.
QQuickItem *focusedButton(QObject *watched)
{
    auto *item = qobject_cast<QQuickItem *>(watched);
    if (!item || !item->inherits("QQuickAbstractButton") || !item->isEnabled() || !item->window())
        return nullptr;
    return item->window()->activeFocusItem() == item ? item : nullptr;
}

} // namespace

void ButtonKeys::install()
{
    static ButtonKeys *const keys = [] {
        auto *filter = new ButtonKeys;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            filter->setParent(app);
            app->installEventFilter(filter);
        }
        return filter;
    }();
    Q_UNUSED(keys);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!pressKey(*key))
        return false;
    QQuickItem *button = focusedButton(watched);
    if (!button)
        return false;
    // A held key repeats; the button acts once, when the key is let go.
    if (type != QEvent::ShortcutOverride && !key->isAutoRepeat()) {
        QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &space);
    }
    event->accept();
    return true;
}
