#pragma once

#include <QQuickView>
#include <QRegion>

class OverlayState;
class QScreen;

// The panel that carries the overlay view: frameless, transparent, above
// every other window, never focused and transparent to the mouse. It bypasses
// the window manager, which would otherwise stack it, give it focus or catch
// its clicks.
class OverlayWindow : public QQuickView
{
    Q_OBJECT

public:
    OverlayWindow(QQmlEngine *engine, OverlayState &state);

    // Covers the whole screen, redraws and comes to the front without
    // taking focus.
    void fit(QScreen *screen);

    // See-through needs a compositing manager; without one the window is cut
    // to the shape of what it draws after every frame (OverlayMask).
    void setSeeThrough(bool seeThrough);
    bool seeThrough() const { return m_seeThrough; }

private:
    void reshape();

    OverlayState &m_state;
    bool m_seeThrough = true;
    QRegion m_shape;
};
