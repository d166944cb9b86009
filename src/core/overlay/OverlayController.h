#pragma once

#include "core/overlay/OverlayState.h"
#include "core/slides/NavCommand.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"
#include "tracking/EngineRecords.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class OverlayWindow;
class QQmlEngine;
class QQuickWindow;
class QScreen;

// Drives the screen overlay: which screen it covers, the pointer targets, the
// label and the navigation chip with their durations, and when the pointer
// layer animates. Its panel is made by the process's QML engine, in a
// program that imports Korvani_OverlayPlugin. Main thread only.
class OverlayController : public QObject
{
    Q_OBJECT

public:
    // The engine and the timers outlive the controller.
    OverlayController(QQmlEngine &engine, Timers &timers, QObject *parent = nullptr);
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
    void label(const QString &text, int ms = labelMs);

    // The screen for the display setting and the slide target's process,
    // from the application's screens and the windows on them. Null only when
    // the system reports no screen.
    static QScreen *screen(const QString &display, std::optional<qint64> appPid, const WindowList &windows);

    // Asked at every placing whether the panel can be see-through; without
    // the check it is.
    void setCompositingCheck(std::function<bool()> check) { m_compositing = std::move(check); }

    QQuickWindow *panel() const;
    std::optional<uint32_t> screenID() const { return m_screenID; }

    static constexpr int labelMs = 1400;
    static constexpr int idleMs = 600;
    static constexpr int navMs = 450;

private:
    void idle();

    OverlayState m_state;
    QQmlEngine &m_engine;
    std::unique_ptr<OverlayWindow> m_panel;
    std::optional<uint32_t> m_screenID;
    std::function<bool()> m_compositing;
    std::unique_ptr<Timer> m_labelTimer;
    std::unique_ptr<Timer> m_navTimer;
    std::unique_ptr<Timer> m_idleTimer;
};
