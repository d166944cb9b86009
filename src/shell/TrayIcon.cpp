#include "shell/TrayIcon.h"

#include "core/AppModel.h"
#include "design/Appearance.h"
#include "design/Colors.h"
#include "design/StatusIcon.h"
#include "shell/StatusIconEngine.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {

// Without a picture of the tray (none shown yet, or a desktop that lets no
// one read the screen) the desktop's appearance is the best guess, and the
// icon's halo covers a wrong one.
QColor panelGuess()
{
    return appearanceIsDark() || Appearance::instance()->isDark() ? QColor(0x20, 0x20, 0x20)
                                                                  : QColor(0xEE, 0xEE, 0xEE);
}

// The icons alive; one in practice.
int liveIcons = 0;

// The window Qt shows the icon in on an X11 tray (XEmbed); none on a tray
// reached over D-Bus. Until the tray host has taken it in, the icon's place is
// that window's own, at the screen's corner, and it is not yet exposed.
QWindow *embeddedIconWindow()
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [](const QWindow *window) {
        return window->objectName() == QLatin1String("QSystemTrayIconSysWindow");
    });
    return found == windows.end() ? nullptr : *found;
}

} // namespace

TrayIcon::TrayIcon(QQmlEngine &engine, AppModel &model, QUrl panelSource, FocusCheck focusIn, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_model(model)
    , m_panelSource(std::move(panelSource))
    , m_focusIn(std::move(focusIn))
{
    m_icon.setToolTip(StatusIcon::accessibilityDescription());
    refreshIcon();
    // The tray tells no client its colour, and it may change with the
    // desktop's theme: look at the screen behind the icon now and then. The
    // tray host itself may come late (a login race) or go away.
    m_panelWatch.setInterval(1000);
    connect(&m_panelWatch, &QTimer::timeout, this, [this] {
        emit hostLooked(available());
        readPanel();
    });
    m_panelWatch.start();
    m_focusWatch.setInterval(200);
    connect(&m_focusWatch, &QTimer::timeout, this, [this] {
        if (!m_panel || !m_panel->isVisible() || m_panel->isActive()) {
            m_focusWatch.stop();
        } else if (!m_focusIn(*m_panel)) {
            m_focusWatch.stop();
            m_panel->hide();
        }
    });
    connect(&m_model, &AppModel::runStateChanged, this, &TrayIcon::refreshIcon);
    connect(Appearance::instance(), &Appearance::changed, this, &TrayIcon::refreshIcon);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    m_icon.show();
    ++liveIcons;
}

TrayIcon::~TrayIcon()
{
    --liveIcons;
    delete m_panel.data();
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QColor TrayIcon::panelColor() const
{
    return m_panelRead.value_or(panelGuess());
}

QRect TrayIcon::geometry() const
{
    const QWindow *embedded = embeddedIconWindow();
    if (embedded && !embedded->isExposed())
        return {};
    return m_icon.geometry();
}

bool TrayIcon::shown()
{
    return liveIcons > 0 && available();
}

void TrayIcon::refreshIcon()
{
    m_drawnFor = panelColor();
    m_icon.setIcon(StatusIconEngine::icon(m_model.runState(), m_drawnFor));
}

void TrayIcon::readPanel()
{
    const QRect place = geometry();
    QScreen *screen = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    if (!screen)
        return;
    const QPoint origin = place.topLeft() - screen->geometry().topLeft();
    const QImage shot = screen->grabWindow(0, origin.x(), origin.y(), place.width(), place.height()).toImage();
    if (const std::optional<QColor> read = StatusIconEngine::panelIn(shot))
        m_panelRead = read;
    // Only a change of ink is worth a new icon; trays redraw on each one.
    if (StatusIconEngine::inkFor(panelColor()) != StatusIconEngine::inkFor(m_drawnFor))
        refreshIcon();
}

void TrayIcon::togglePanel()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (!m_panel) {
        QQmlComponent component(&m_engine, m_panelSource);
        QObject *made = component.create();
        m_panel = qobject_cast<QQuickWindow *>(made);
        if (!m_panel) {
            std::fprintf(stderr, "korvani: the tray panel could not be made: %s\n",
                         qPrintable(component.errorString()));
            delete made;
            return;
        }
        // The panel takes its size from its content, which is laid out only
        // once shown: it moves with every change of size so it never covers
        // the icon.
        connect(m_panel, &QWindow::widthChanged, this, &TrayIcon::placePanel);
        connect(m_panel, &QWindow::heightChanged, this, &TrayIcon::placePanel);
        // On a busy desktop Qt gives up waiting for the focus to come back
        // after a moment and reports it lost, while the display still has it
        // in the panel (the window manager handing it over late): that panel
        // stays, or it would close by itself under the person's pointer.
        // Qt then says nothing more when the focus really leaves, so the
        // display is asked again until it does.
        connect(m_panel, &QWindow::activeChanged, this, [this] {
            if (m_panel->isActive() || !m_panel->isVisible())
                return;
            if (m_focusIn && m_focusIn(*m_panel))
                m_focusWatch.start();
            else
                m_panel->hide();
        });
    }
    placePanel();
    m_panel->show();
    // A window shown for the first time takes the place the window manager
    // gives it: it is set again once mapped.
    placePanel();
    m_panel->raise();
    m_panel->requestActivate();
}

void TrayIcon::placePanel()
{
    const QRect icon = geometry();
    QScreen *screen = icon.isValid() ? QGuiApplication::screenAt(icon.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = m_panel->size();
    // Under the icon when it sits in the top half of the screen, else above;
    // without an icon position, the top right corner.
    QPoint at(area.right() - size.width() - 8, area.top() + 8);
    if (icon.isValid()) {
        at.setX(icon.center().x() - size.width() / 2);
        at.setY(icon.center().y() < area.center().y() ? icon.bottom() + 6 : icon.top() - size.height() - 6);
    }
    at.setX(qBound(area.left(), at.x(), area.right() - size.width()));
    at.setY(qBound(area.top(), at.y(), area.bottom() - size.height()));
    m_panel->setPosition(at);
}
