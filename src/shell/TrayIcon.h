#pragma once

#include "design/RunState.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class QQmlEngine;

// The tray's icon for the presenting state; clicking it opens the tray panel
// beside it (again: closes it). It is in the tray whenever the desktop has a
// tray host, also one that starts later or again.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // Whether the display's keyboard focus is in the window now.
    using FocusCheck = std::function<bool(const QWindow &)>;

    // The panel goes away when it loses the focus, as a menu does; without
    // `focusIn` whenever Qt says so, else only when the display agrees.
    TrayIcon(QQmlEngine &engine, AppModel &model, QUrl panelSource, FocusCheck focusIn = {},
             QObject *parent = nullptr);
    ~TrayIcon() override;

    // Whether a tray host is there to show the icon.
    static bool available();
    // Whether an icon of ours is in a tray now, to bring the windows back.
    static bool shown();

signals:
    // Each time the icon looks whether a tray host is there, about once a
    // second; the icon docks in a host that came by itself.
    void hostLooked(bool present);

public:
    // Shows or hides the panel, as a click on the icon does.
    void togglePanel();
    QQuickWindow *panel() const { return m_panel; }
    // Where the tray shows the icon; invalid until it does.
    QRect geometry() const;
    // The colour of the tray behind the icon as last read from the screen,
    // else the desktop's appearance's guess; the icon is drawn for it.
    QColor panelColor() const;

private:
    void refreshIcon();
    void readPanel();
    void placePanel();

    QQmlEngine &m_engine;
    AppModel &m_model;
    QUrl m_panelSource;
    FocusCheck m_focusIn;
    QSystemTrayIcon m_icon;
    QPointer<QQuickWindow> m_panel;
    std::optional<QColor> m_panelRead;
    QColor m_drawnFor;
    QTimer m_panelWatch;
    // Asks the display whether the focus left a panel that Qt already
    // reported as left too early.
    QTimer m_focusWatch;
};
