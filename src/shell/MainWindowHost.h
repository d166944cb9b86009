#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QMargins>
#include <QUrl>

#include <functional>

class QQmlEngine;
class QScreen;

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A window was made (each opening after a close makes a new one).
    void opened(QQuickWindow *window);

private slots:
    void closed();

private:
    // Makes the window when there is none; false when the QML could not be
    // loaded.
    bool make();
    // Sizes and places the window in the free area of its screen, the
    // window manager's frame around it taken as `frame`.
    void fit(QScreen *screen, const QMargins &frame);

    QQmlEngine &m_engine;
    QUrl m_source;
    QPointer<QQuickWindow> m_window;
    std::function<void()> m_onClosed;
};
