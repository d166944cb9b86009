#pragma once

#include <QObject>

#include <functional>
#include <memory>

class AppDelegate;
class AppModel;
class MainWindowHost;
class ProcessEnd;
class QQmlEngine;
class QWindow;
class TrayIcon;

// The application around the one model: the window "main", the tray icon
// with its panel, and the delegate, all on one QML engine. Logout, kill and a
// lost display end it like Quit: the running presentation is recorded first.
class KorvaniApp : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The desktop may have a tray: the icon is made and docks whenever a
        // tray host is there. Closing the window leaves the program running
        // in the tray while it has a host, and quits otherwise; a host that
        // goes away brings a window that is away back, minimised.
        bool tray = false;
        // Ends the event loop.
        std::function<void()> endProgram;
        // Whether the display connection is gone; never, when empty.
        std::function<bool()> displayBroken;
        // Ends the process at once after a lost display (tests watch it).
        std::function<void(int)> exitNow;
        // Whether the display's keyboard focus is in a window, so the tray
        // panel closes only on a real loss of the focus; Qt's word alone
        // when empty.
        std::function<bool(const QWindow &)> keyboardFocusIn;
    };

    KorvaniApp(QQmlEngine &engine, AppModel &model, Options options, QObject *parent = nullptr);
    ~KorvaniApp() override;

    // Opens the window and brings it forward a moment later.
    void launch();

    AppDelegate &delegate() { return *m_delegate; }
    MainWindowHost &windows() { return *m_windows; }
    // Absent unless the desktop may have a tray.
    TrayIcon *tray() { return m_tray.get(); }

private:
    std::unique_ptr<MainWindowHost> m_windows;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<ProcessEnd> m_ending;
    // Closing the window ended the program: nothing brings it back.
    bool m_closedToEnd = false;
};
