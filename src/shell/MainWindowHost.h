#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <functional>

class QQmlEngine;

// Makes the window "main" from its QML file and tears it down when the user
// closes it, so that nothing it shows (the Practice Zone, the camera it
// holds) outlives it.
class MainWindowHost : public QObject
{
    Q_OBJECT

public:
    MainWindowHost(QQmlEngine &engine, QUrl source, QObject *parent = nullptr);
    ~MainWindowHost() override;

    // Shows the window, making a new one when there is none; false when the
    // QML could not be loaded.
    bool open();
    // The same, minimised: in the task list, out of the way.
    bool openMinimized();
    // The open window, or nullptr.
    QQuickWindow *window() const { return m_window; }

    // Called after the user closed the window and it was torn down.
    void setOnClosed(std::function<void()> onClosed);

signals:
    // A window was made (each opening after a close makes a new one).
    void opened(QQuickWindow *window);

private slots:
    void closed();

private:
    // Makes the window when there is none; false when the QML could not be
    // loaded.
    bool make();

    QQmlEngine &m_engine;
    QUrl m_source;
    QPointer<QQuickWindow> m_window;
    std::function<void()> m_onClosed;
};
