#pragma once

#include <QObject>

#include <functional>

class AppModel;
class AppControl;
class MainWindowHost;

// What happens around the windows: the launch, bringing the main window
// forward (or opening it), a second launch, and the end of the program.
// Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    // How long after the launch the main window is brought forward.
    static constexpr int showDelayMs = 350;

    // `endProgram` ends the event loop (tests watch it instead).
    AppDelegate(AppModel &model, MainWindowHost &windows, std::function<void()> endProgram,
                QObject *parent = nullptr);

    // The launch: the window comes forward a moment later (a terminal
    // relaunch never applies here: see RelaunchRule).
    void launched();

    // Brings the window "main" (by object name, else by title "Korvani")
    // forward, or opens it through the model's openMainWindow.
    Q_INVOKABLE void showMain();
    // Stops presenting, then ends the program.
    Q_INVOKABLE void quit();

private:
    AppModel &m_model;
    MainWindowHost &m_windows;
    std::function<void()> m_endProgram;
};
