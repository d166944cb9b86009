#include "core/AppModel.h"
#include "core/HotKeys.h"
#include "core/overlay/OverlayController.h"
#include "design/Fonts.h"
#include "pages/AppIconView.h"
#include "pages/LinksQml.h"
#include "platform/AppControl.h"
#include "platform/camera/CameraListWatch.h"
#include "platform/desktop/ScreenWatch.h"
#include "platform/desktop/XdgLoginItem.h"
#include "platform/portal/ColorSchemePortal.h"
#include "platform/x11/DesktopEntries.h"
#include "shell/AppDelegate.h"
#include "shell/DesktopAppearance.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"
#include "shell/SingleInstance.h"
#include "shell/SystemParts.h"
#include "shell/SystemUrlOpener.h"
#include "shell/TrayIcon.h"
#include "tracking/EngineData.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_ShellPlugin)

namespace {

// The application model on the system's own parts.
AppModel::Parts modelParts(SystemParts &system)
{
    AppModel::Parts parts;
    parts.tracker = std::make_unique<Tracker>(system.trackerParts());
    parts.slides = std::make_unique<SlideController>(system.slideServices());
    parts.overlay = std::make_unique<OverlayController>(system.qmlEngine(), system.timers());
    parts.camera = system.camera();
    parts.windows = system.windowList();
    parts.loginItem = std::make_unique<XdgLoginItem>(XdgLoginItem::userAutostartFolder(),
                                                     QCoreApplication::applicationFilePath());
    parts.app = makeSystemAppControl();
    parts.timers = &system.timers();
    parts.clock = &system.clock();
    parts.now = [] { return QDateTime::currentDateTime(); };
    parts.hotKeys = std::make_unique<HotKeys>(system.hotKeyGrabber());
    parts.watchCameras = watchCameraList;
    parts.watchScreens = watchScreens;
    const QSettings defaults;
    parts.demoConsent = defaults.value(QStringLiteral("KorvaniDemoConsent")).toBool();
    const QVariant page = defaults.value(QStringLiteral("KorvaniPage"));
    if (page.isValid())
        parts.startPage = page.toString();
    return parts;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvani"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvani"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvani"));

    // A second launch shows the running copy's window and ends here.
    SingleInstance instance(SingleInstance::serverName());
    if (!instance.claim())
        return 0;

    ColorSchemePortal portal;
    DesktopAppearance appearance(portal);

    Fonts::registerAll();
    // Builds the shared engine on this thread and fetches the glyph table once.
    EngineData::glyphs();

    SystemUrlOpener opener;
    LinksQml::setOpener(&opener);
    AppIconView::setIconLookup([](const QString &identifier) {
        const std::optional<DesktopEntry> entry = DesktopEntries::find(identifier, identifier);
        return entry ? QIcon::fromTheme(entry->icon) : QIcon();
    });

    SystemParts system;
    AppModel model(modelParts(system));
    AppModel::setShared(&model);

    KorvaniApp korvani(system.qmlEngine(), model, {TrayIcon::available(), [] { QCoreApplication::quit(); }});
    QObject::connect(&instance, &SingleInstance::showRequested, &korvani.delegate(), &AppDelegate::showMain);
    korvani.launch();
    if (!korvani.windows().window())
        return 1;
    return app.exec();
}
