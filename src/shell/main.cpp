#include "core/AppModel.h"
#include "design/ButtonKeys.h"
#include "design/Fonts.h"
#include "pages/AppIconView.h"
#include "pages/LinksQml.h"
#include "platform/DisplayConnection.h"
#include "platform/KeyboardFocus.h"
#include "platform/QtTimers.h"
#include "platform/desktop/QuickBackend.h"
#include "platform/portal/ColorSchemePortal.h"
#include "platform/x11/DesktopAppIcons.h"
#include "platform/x11/X11Session.h"
#include "shell/AppDelegate.h"
#include "shell/DesktopAppearance.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"
#include "shell/ProcessEnd.h"
#include "shell/SingleInstance.h"
#include "shell/SystemParts.h"
#include "shell/SystemUrlOpener.h"
#include "shell/TrayIcon.h"
#include "tracking/EngineData.h"

#include <QApplication>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_ShellPlugin)

namespace {

// Every way out of main gets the same limit for the teardown that follows.
int leave(int status)
{
    ProcessEnd::endWithin(ProcessEnd::teardownLimitMs);
    return status;
}

} // namespace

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

    // A second launch shows the running copy's window and ends here, once
    // that copy has answered. A copy that cannot hold the claim does not run:
    // a second copy would work on the same records.
    QString problem;
    const QString socketPath = SingleInstance::socketPath(&problem);
    SingleInstance instance(socketPath, QtTimers::shared());
    const SingleInstance::Claim claim = socketPath.isEmpty() ? SingleInstance::Claim::failed : instance.claim();
    if (claim == SingleInstance::Claim::shown)
        return leave(0);
    if (claim != SingleInstance::Claim::running) {
        const QString message = claim == SingleInstance::Claim::notResponding
            ? SingleInstance::notRespondingText
            : QStringLiteral("Korvani could not start: ") + (socketPath.isEmpty() ? problem : instance.failure());
        std::fprintf(stderr, "%s\n", qPrintable(message));
        // Started from the desktop's menu, the user sees no terminal.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Korvani"), message);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return leave(1);
    }
    // First at quit, before anything is torn down: a launch meanwhile finds
    // no copy that would say it showed a window.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::stopListening);

    // Before the first window: the renderer is chosen once per process.
    QuickBackend::choose();

    ColorSchemePortal portal;
    DesktopAppearance appearance(portal);

    Fonts::registerAll();
    ButtonKeys::install();
    // Builds the shared engine on this thread and fetches the glyph table once.
    EngineData::glyphs();

    SystemUrlOpener opener;
    LinksQml::setOpener(&opener);
    DesktopAppIcons appIcons;
    AppIconView::setIcons(&appIcons);

    SystemParts system;
    AppModel model(system.appModelParts(&TrayIcon::shown));
    AppModel::setShared(&model);

    KorvaniApp korvani(system.qmlEngine(), model,
                       {true, [] { QCoreApplication::quit(); }, displayConnectionBroken, {}, keyboardFocusIn});
    QObject::connect(&instance, &SingleInstance::showRequested, &korvani.delegate(), &AppDelegate::showMain);
    // After the delegate's own handler, which writes the records.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { ProcessEnd::endWithin(ProcessEnd::teardownLimitMs); });
    korvani.launch();
    if (!korvani.windows().window())
        return leave(1);
    return leave(app.exec());
}
