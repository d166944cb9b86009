#include "platform/desktop/QtAppControl.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// The windows a user works in: shown, and taking focus (the overlay does not).
QList<QWindow *> ownWindows()
{
    QList<QWindow *> windows;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)
            && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            windows << window;
    }
    return windows;
}

} // namespace

bool QtAppControl::isActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void QtAppControl::activate()
{
    for (QWindow *window : ownWindows()) {
        window->raise();
        window->requestActivate();
    }
}

void QtAppControl::hide()
{
    // Without a tray icon a hidden window could not be found again.
    const bool canComeBack = m_trayShown && m_trayShown();
    for (QWindow *window : ownWindows()) {
        if (canComeBack)
            window->hide();
        else
            window->showMinimized();
    }
}

std::unique_ptr<AppControl> makeSystemAppControl(std::function<bool()> trayShown)
{
    return std::make_unique<QtAppControl>(std::move(trayShown));
}
