/*
 * Turns overlay requests into writes on one shared OverlayState, which the panel is built on. show
 * creates or refits the panel and hide drops it and resets what was shown. Three timers end what
 * the other calls begin: the label, the navigation chip and the animation. The state's setters
 * signal even for equal values, so the frequent calls compare first.
 */
#include "core/overlay/OverlayController.h"

#include "core/overlay/DisplayID.h"
#include "core/overlay/OverlayWindow.h"
#include "core/overlay/ScreenChoice.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

OverlayController::OverlayController(QQmlEngine &engine, Timers &timers, QObject *parent)
    : QObject(parent), m_engine(engine)
{
    // Korvani.Overlay lives at the resource root, where Qt 6.4 does not look
    // by itself.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_labelTimer = timers.oneShot([this] { m_state.setLabel(std::nullopt); });
    m_navTimer = timers.oneShot([this] { m_state.setNav(std::nullopt); });
    m_idleTimer = timers.oneShot([this] { idle(); });
}

// Defined here because destroying m_panel needs the complete OverlayWindow type. Members go in
// reverse order: the timers, then the panel, and last the state it refers to.
OverlayController::~OverlayController() = default;

QQuickWindow *OverlayController::panel() const
{
    return m_panel.get();
}

void OverlayController::show(QScreen *screen)
{
    if (!screen)
        return;
    const uint32_t id = displayID(*screen);
    // A panel is kept only for the display number it was made for. The old one is released before
    // its successor is built, so two never exist together.
    if (!m_panel || m_screenID != id) {
        m_panel.reset();
        m_panel = std::make_unique<OverlayWindow>(&m_engine, m_state);
        m_screenID = id;
    }
    m_panel->setSeeThrough(!m_compositing || m_compositing());
    m_panel->fit(screen);
}

void OverlayController::hide()
{
    // The panel goes first, so the writes below do not reach a view about to disappear. The laser
    // colour, the hud switch and navCounter keep their values.
    m_panel.reset();
    m_screenID.reset();
    m_state.setLaser(std::nullopt);
    m_state.setSpot(std::nullopt);
    m_state.setFrozen(std::nullopt);
    m_state.setBlank(false);
    m_state.setStatus(QStringLiteral("idle"));
    m_state.setLabel(std::nullopt);
    m_state.setNav(std::nullopt);
    m_state.physics.reset();
    m_state.setAnimating(false);
}

void OverlayController::pointer(std::optional<Pt> laser, std::optional<Pt> spot)
{
    if (laser != m_state.laser())
        m_state.setLaser(laser);
    if (spot != m_state.spot())
        m_state.setSpot(spot);
    // With nothing to draw and nothing fading out, no frame needs drawing:
    // a hand in view without a pointer costs no redraws.
    if (laser || spot || m_state.frozen() || m_state.physics.busy())
        keepAnimating();
}

void OverlayController::keepAnimating()
{
    if (!m_state.animating())
        m_state.setAnimating(true);
    // Restarted by each call, so idle runs 600 ms after the last one, not after the first.
    m_idleTimer->start(idleMs);
}

void OverlayController::idle()
{
    // A target that is still shown keeps the animation on. The timer is not started again here;
    // the next keepAnimating does that.
    if (m_state.laser() || m_state.spot() || m_state.frozen())
        return;
    m_state.setAnimating(false);
    m_state.physics.reset();
}

void OverlayController::flashNav(NavCommand dir)
{
    if (!m_state.hud())
        return;
    // A new id marks each flash as distinct, so two NEXT chips in a row differ although their
    // direction is equal.
    m_state.navCounter += 1;
    m_state.setNav(OverlayState::Nav{dir, m_state.navCounter});
    m_navTimer->start(navMs);
}

void OverlayController::label(const QString &text, int ms)
{
    if (!m_state.hud())
        return;
    m_state.setLabel(text);
    m_labelTimer->start(ms);
}

QScreen *OverlayController::screen(const QString &display, std::optional<qint64> appPid, const WindowList &windows)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Filled in the order of `screens`, because the index chooseScreen returns is used on that
    // list below.
    std::vector<ScreenCandidate> candidates;
    std::optional<size_t> mainIndex;
    const QWindow *keyWindow = QGuiApplication::focusWindow();
    for (QScreen *screen : screens) {
        if (keyWindow && keyWindow->screen() == screen)
            mainIndex = candidates.size();
        // Window bounds come in device pixels; a screen's origin is the same
        // in both spaces, its size scales.
        const QRect logical = screen->geometry();
        // A screen at (1920, 0) of 1920 x 1080 with ratio 2 gives bounds at (1920, 0) of 3840 x
        // 2160.
        const QRect bounds(logical.topLeft(), logical.size() * screen->devicePixelRatio());
        candidates.push_back({displayID(*screen), bounds, isBuiltInDisplay(screen->name())});
    }
    const auto chosen = chooseScreen(display, appPid, candidates, mainIndex, windows);
    return chosen ? screens.at(qsizetype(*chosen)) : nullptr;
}
