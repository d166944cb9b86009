#include "shell/MainWindowHost.h"

#include "shell/WindowFit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>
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
    // It opens on the screen the person is working on: the one under the
    // pointer, else the primary one. Its frame is known only once mapped.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    fit(screen ? screen : QGuiApplication::primaryScreen(), WindowFit::frameGuess);
    window->installEventFilter(this);
    // By name: the close event's type is not public.
    connect(window, SIGNAL(closing(QQuickCloseEvent *)), this, SLOT(closed()));
    emit opened(window);
    return true;
}

void MainWindowHost::fit(QScreen *screen, const QMargins &frame)
{
    if (!screen)
        return;
    const auto *bar = qvariant_cast<QQuickItem *>(m_window->property("menuBar"));
    const WindowFit rule{screen->availableGeometry(), frame, bar ? int(std::ceil(bar->implicitHeight())) : 0};
    const QRect place = rule.geometry();
    if (place != m_window->geometry())
        m_window->setGeometry(place);
}

bool MainWindowHost::eventFilter(QObject *watched, QEvent *event)
{
    // Once, on the first exposure: the window manager has framed the window
    // by then, and the fit is done again with the frame it drew.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
        m_window->removeEventFilter(this);
        fit(m_window->screen(), m_window->frameMargins());
    }
    return QObject::eventFilter(watched, event);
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
