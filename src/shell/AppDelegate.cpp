#include "shell/AppDelegate.h"

#include "core/AppModel.h"
#include "shell/MainWindowHost.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

AppDelegate::AppDelegate(AppModel &model, MainWindowHost &windows, std::function<void()> endProgram,
                         QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_windows(windows)
    , m_endProgram(std::move(endProgram))
{
    // The root view's action: it opens the window "main".
    m_model.openMainWindow = [this] { m_windows.open(); };
    // Whatever ends the program (Quit, the session ending) stops presenting
    // first, so the presentation is counted and recorded.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_model.stop(); });
}

void AppDelegate::launched()
{
    QTimer::singleShot(showDelayMs, this, [guard = QPointer(this)] {
        if (guard)
            guard->showMain();
    });
}

void AppDelegate::showMain()
{
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->objectName() == QLatin1String("main") || window->title() == QLatin1String("Korvani")) {
            window->show();
            window->raise();
            window->requestActivate();
            return;
        }
    }
    if (m_model.openMainWindow)
        m_model.openMainWindow();
}

void AppDelegate::quit()
{
    m_model.stop();
    m_endProgram();
}
