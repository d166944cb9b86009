#pragma once

#include "core/overlay/OneShotTimer.h"
#include "core/overlay/OverlayState.h"
#include "core/slides/NavCommand.h"
#include "platform/WindowList.h"
#include "tracking/EngineRecords.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class OverlayWindow;
class QQmlEngine;
class QQuickWindow;
class QScreen;

// Drives the screen overlay: which screen it covers, the pointer targets, the
// label and the navigation chip with their durations, and when the pointer
// layer animates. Main thread only.
class OverlayController : public QObject
{
    Q_OBJECT

public:
    explicit OverlayController(OneShotTimerFactory timers = qtOneShotTimers(), QObject *parent = nullptr);
    ~OverlayController() override;

    OverlayState &state() { return m_state; }

    // Puts the panel over `screen`: the same screen refits and raises the
    // panel, another one replaces it. Nothing without a screen.
    void show(QScreen *screen);
    // Removes the panel and returns the state to rest.
    void hide();
    // New pointer targets, each written only when it changed.
    void pointer(std::optional<Pt> laser, std::optional<Pt> spot);
    void keepAnimating();
    void flashNav(NavCommand dir);
    void label(const QString &text, double seconds = 1.4);

    // The screen for the display setting and the slide target's process,
    // from the application's screens and the windows on them. Null only when
    // the system reports no screen.
    static QScreen *screen(const QString &display, std::optional<qint64> appPid, const WindowList &windows);

    QQuickWindow *panel() const;
    std::optional<uint32_t> screenID() const { return m_screenID; }

    static constexpr double idleSeconds = 0.6;
    static constexpr double navSeconds = 0.45;

private:
    void idle();

    OverlayState m_state;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<OverlayWindow> m_panel;
    std::optional<uint32_t> m_screenID;
    std::unique_ptr<OneShotTimer> m_labelTimer;
    std::unique_ptr<OneShotTimer> m_navTimer;
    std::unique_ptr<OneShotTimer> m_idleTimer;
};
