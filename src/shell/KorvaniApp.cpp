#include "shell/KorvaniApp.h"

#include "core/AppModel.h"

#include "shell/AppDelegate.h"
#include "shell/AppIconImages.h"
#include "shell/MainWindowHost.h"
#include "shell/ProcessEnd.h"
#include "shell/TrayIcon.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

KorvaniApp::KorvaniApp(QQmlEngine &engine, AppModel &model, Options options, QObject *parent)
    : QObject(parent)
{
    QGuiApplication::setWindowIcon(AppIconImages::icon());
    // Closing the window never ends the program by itself; without a tray
    // the close handler below does.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    m_windows = std::make_unique<MainWindowHost>(engine, QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
    m_delegate = std::make_unique<AppDelegate>(model, *m_windows, options.endProgram);
    engine.rootContext()->setContextProperty(QStringLiteral("appDelegate"), m_delegate.get());
    if (options.tray) {
        m_tray = std::make_unique<TrayIcon>(engine, model, QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")),
                                              options.keyboardFocusIn);
        // Without a tray host, a window that is away (hidden by Start, or
        // closed) could only come back by launching Korvani again. Looked at
        // on every check rather than on a change, so that a host that came
        // and went between two checks is not missed.
        connect(m_tray.get(), &TrayIcon::hostLooked, this, [this](bool present) {
            QQuickWindow *window = m_windows->window();
            if (!present && !m_closedToEnd && !(window && window->isVisible()))
                m_windows->openMinimized();
        });
    }
    // With the icon in a tray, closing the window leaves the program there.
    m_windows->setOnClosed([this] {
        if (m_tray && TrayIcon::available())
            return;
        m_closedToEnd = true;
        m_delegate->quit();
    });
    // Coming back to Korvani reads the permissions again, so a hot key that
    // another program let go is taken at once.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [&model](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            model.refreshPermissions();
    });
    m_ending = std::make_unique<ProcessEnd>(ProcessEnd::Actions{[delegate = m_delegate.get()] { delegate->quit(); },
                                                                options.displayBroken, [&model] { model.stop(); },
                                                                options.exitNow});
}

KorvaniApp::~KorvaniApp() = default;

void KorvaniApp::launch()
{
    m_windows->open();
    m_delegate->launched();
}
