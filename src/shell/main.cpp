#include "design/Fonts.h"
#include "shell/SystemParts.h"
#include "tracking/EngineData.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvani"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvani"));

    Fonts::registerAll();
    // Builds the shared engine on this thread and fetches the glyph table once.
    EngineData::glyphs();

    SystemParts system;
    QQmlApplicationEngine &engine = system.qmlEngine();
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
    return app.exec();
}
