#include "core/overlay/OverlayWindow.h"

#include "core/overlay/OverlayState.h"

#include <QScreen>

OverlayWindow::OverlayWindow(QQmlEngine *engine, OverlayState &state) : QQuickView(engine, nullptr)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setTitle(QStringLiteral("Korvani overlay"));
    setResizeMode(QQuickView::SizeRootObjectToView);
    setInitialProperties({{QStringLiteral("overlayState"), QVariant::fromValue(&state)}});
    setSource(QUrl(QStringLiteral("qrc:/Korvani/Overlay/OverlayView.qml")));
}

void OverlayWindow::fit(QScreen *screen)
{
    setScreen(screen);
    setGeometry(screen->geometry());
    show();
    raise();
    update();
}
