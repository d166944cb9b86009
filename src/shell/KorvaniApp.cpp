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
        m_tray = std::make_unique<TrayIcon>(engine, model, QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")));
    } else {
        m_windows->setOnClosed([delegate = m_delegate.get()] { delegate->quit(); });
    }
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
