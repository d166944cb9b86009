#include "shell/MainWindowHost.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cstdio>

MainWindowHost::MainWindowHost(QQmlEngine &engine, QUrl source, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_source(std::move(source))
{
}

MainWindowHost::~MainWindowHost()
{
    delete m_window.data();
}

void MainWindowHost::setOnClosed(std::function<void()> onClosed)
{
    m_onClosed = std::move(onClosed);
}

bool MainWindowHost::make()
{
    if (m_window)
        return true;
    QQmlComponent component(&m_engine, m_source);
    QObject *made = component.create();
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        std::fprintf(stderr, "korvani: the main window could not be made: %s\n", qPrintable(component.errorString()));
        delete made;
        return false;
    }
    m_window = window;
    // By name: the close event's type is not public.
    connect(window, SIGNAL(closing(QQuickCloseEvent *)), this, SLOT(closed()));
    emit opened(window);
    return true;
}

bool MainWindowHost::open()
{
    if (!make())
        return false;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    return true;
}

bool MainWindowHost::openMinimized()
{
    if (!make())
        return false;
    m_window->showMinimized();
    return true;
}

void MainWindowHost::closed()
{
    if (m_window) {
        // Until it is gone, nothing may find it as the window "main".
        m_window->setObjectName(QString());
        m_window->setTitle(QString());
        m_window->deleteLater();
    }
    m_window = nullptr;
    if (m_onClosed)
        m_onClosed();
}
