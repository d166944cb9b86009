/*
 * Connects Qt's screen signals to one callback, with `context` as the receiver whose destruction
 * ends the connections.
 */
#include "platform/desktop/ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

void watchScreen(QScreen *screen, QObject *context, const std::function<void()> &changed)
{
    // The lambda copies `changed`, as the reference may be gone when the signal fires.
    QObject::connect(screen, &QScreen::geometryChanged, context, [changed] { changed(); });
}

} // namespace

void watchScreens(QObject *context, std::function<void()> changed)
{
    auto *app = qGuiApp;
    if (!app)
        return;
    // Screens already present emit no screenAdded, so they are connected here.
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen, context, changed);
    QObject::connect(app, &QGuiApplication::screenAdded, context, [context, changed](QScreen *screen) {
        watchScreen(screen, context, changed);
        changed();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, context, [changed] { changed(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context, [changed] { changed(); });
}
