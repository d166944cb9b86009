/*
 * Hosts the overlay's QML scene in a transparent, click-through window and, while see-through is
 * off, cuts that window to what it draws. After each swapped frame reshape() gathers the pointer
 * positions and the rectangles of the shown heads-up items, lets overlayMask() turn them into a
 * region, and applies it if it differs from the last one. setSeeThrough() switches between that
 * mode and an unmasked window.
 */
#include "core/overlay/OverlayWindow.h"

#include "core/overlay/LabelChip.h"
#include "core/overlay/OverlayMask.h"
#include "core/overlay/OverlayState.h"
#include "core/overlay/PointerCanvas.h"

#include <QQuickItem>
#include <QScreen>

#include <algorithm>

OverlayWindow::OverlayWindow(QQmlEngine *engine, OverlayState &state) : QQuickView(engine, nullptr), m_state(state)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    // The alpha channel has to be requested before the native window is created, or the
    // transparent background could not show through.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setTitle(QStringLiteral("Korvani overlay"));
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Initial properties must be set before setSource(), which creates the root object with them.
    setInitialProperties({{QStringLiteral("overlayState"), QVariant::fromValue(&state)}});
    setSource(QUrl(QStringLiteral("qrc:/Korvani/Overlay/OverlayView.qml")));
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_seeThrough)
            reshape();
    });
}

void OverlayWindow::setSeeThrough(bool seeThrough)
{
    if (seeThrough == m_seeThrough)
        return;
    m_seeThrough = seeThrough;
    // Forgetting the last region makes reshape() set its mask again even when the shape equals the
    // one used before see-through was on.
    m_shape = QRegion();
    if (seeThrough)
        setMask(QRegion());
    else
        reshape();
}

namespace {

// The corner radius each heads-up item draws with: the label's small
// rounding, the navigation chip's capsule, the status dot's circle.
double cornerRadius(const QQuickItem &item)
{
    if (item.objectName() == QLatin1String("labelChip"))
        return LabelChip::cornerRadius;
    // Half the shorter side rounds the ends fully: 40 by 12 gives 6, and 12 by 12 gives a circle.
    return std::min(item.width(), item.height()) / 2;
}

// The heads-up items shown under `item`, found in the visual tree: items a
// Repeater makes have no QObject parent, so findChildren misses them.
void addHudItems(QQuickItem *item, std::vector<HudShape> &hud)
{
    static const QStringList names{QStringLiteral("labelChip"), QStringLiteral("statusDot"),
                                   QStringLiteral("navChip")};
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (names.contains(child->objectName())) {
            // Rounded outwards, so that partly covered edge pixels stay inside the mask: 10.4 to
            // 20.2 becomes 10 to 21.
            if (child->opacity() > 0)
                hud.push_back({child->mapRectToScene(QRectF(0, 0, child->width(), child->height())).toAlignedRect(),
                               cornerRadius(*child)});
            continue;
        }
        addHudItems(child, hud);
    }
}

} // namespace

void OverlayWindow::reshape()
{
    OverlayMaskInput input;
    input.size = size();
    input.blank = m_state.blank();
    if (m_state.physics.laserPos)
        input.laser = *m_state.physics.laserPos;
    if (m_state.physics.spotPos)
        input.spot = *m_state.physics.spotPos;
    input.spotRadius = PointerCanvas::spotRadius(QSizeF(size()));
    if (QQuickItem *root = rootObject())
        addHudItems(root, input.hud);
    const QRegion shape = overlayMask(input);
    if (shape != m_shape) {
        m_shape = shape;
        setMask(shape);
    }
}

void OverlayWindow::fit(QScreen *screen)
{
    setScreen(screen);
    setGeometry(screen->geometry());
    show();
    raise();
    update();
}
