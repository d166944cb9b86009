#include "core/AppModel.h"
#include "design/Fonts.h"
#include "pages/AppIconView.h"
#include "pages/LinksQml.h"
#include "platform/desktop/QuickBackend.h"
#include "platform/portal/ColorSchemePortal.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/X11Session.h"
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
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_ShellPlugin)

int main(int argc, char *argv[])
{
    if (const std::optional<QString> missing = x11SessionMissing()) {
        std::fprintf(stderr, "korvani: %s\n", qPrintable(*missing));
        return 1;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvani"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvani"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvani"));

    // A second launch shows the running copy's window and ends here.
    SingleInstance instance(SingleInstance::serverName());
    if (!instance.claim())
        return 0;

    // Before the first window: the renderer is chosen once per process.
    QuickBackend::choose();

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
    AppModel model(system.appModelParts(&TrayIcon::shown));
    AppModel::setShared(&model);

    KorvaniApp korvani(system.qmlEngine(), model, {TrayIcon::available(), [] { QCoreApplication::quit(); }});
    QObject::connect(&instance, &SingleInstance::showRequested, &korvani.delegate(), &AppDelegate::showMain);
    korvani.launch();
    if (!korvani.windows().window())
        return 1;
    return app.exec();
}
