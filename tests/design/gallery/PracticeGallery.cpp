// Renders the Practice Zone page on stand-in models, in the light and the
// dark appearance, at the page area of the default window (1180 × 780) and
// of the smallest one (940 × 640), each beside the 253-point sidebar:
// <folder>/<light|dark>/practice-<scenario>-<window>.png. Exits non-zero when
// a sheet fails to load, QML reports a problem or a picture comes out blank.

#include "design/Colors.h"
#include "design/Fonts.h"
#include "practice/PointerLayer.h"
#include "practice/TickingItem.h"

#include "DesignFixtures.h"
#include "GalleryOutput.h"
#include "QuickScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

struct Scenario
{
    QString name;
    QString tab;
    int slide;
    bool greeted;
};

struct Window
{
    const char *name;
    QSize page; // the window less the sidebar and its rule
};

QVariantList handPoints()
{
    QVariantList points;
    for (const Pt &p : DesignFixtures::hand())
        points.append(QPointF(p.x, p.y));
    return points;
}

// Holds the animated parts still at one moment and puts the pointer on its
// targets, so every run draws the same picture.
void settle(QQuickItem *root)
{
    for (TickingItem *item : root->findChildren<TickingItem *>()) {
        item->setRunning(false);
        item->setNow(0.6);
    }
    for (PointerLayer *layer : root->findChildren<PointerLayer *>()) {
        layer->advanceTo(1.0);
        layer->advanceTo(1.016);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    GalleryOutput::Gallery gallery(argc, argv);
    if (!gallery.started())
        return 2;
    Fonts::registerAll();

    std::vector<Scenario> scenarios = {{QStringLiteral("course-hello"), QStringLiteral("course"), 1, false},
                                       {QStringLiteral("sandbox"), QStringLiteral("sandbox"), 1, true},
                                       {QStringLiteral("check"), QStringLiteral("check"), 1, true}};
    for (int n = 1; n <= 7; ++n)
        scenarios.push_back({QStringLiteral("course-%1").arg(n), QStringLiteral("course"), n, true});
    const Window windows[] = {{"1180x780", {1180 - 253, 780}}, {"940x640", {940 - 253, 640}}};

    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        for (const Scenario &s : scenarios) {
            for (const Window &w : windows) {
                const QVariantMap context{{QStringLiteral("sheetTab"), s.tab},
                                          {QStringLiteral("sheetSlide"), s.slide},
                                          {QStringLiteral("sheetGreeted"), s.greeted},
                                          {QStringLiteral("handPoints"), handPoints()}};
                QString error;
                auto scene = QuickScene::loadFile(QUrl(QStringLiteral("qrc:/gallery/sheets/practice/PracticeSheet.qml")),
                                                  w.page, context, &error);
                if (!scene) {
                    std::fprintf(stderr, "gallery: %s: %s\n", qPrintable(s.name), qPrintable(error));
                    ok = false;
                    continue;
                }
                scene->root()->setSize(w.page);
                scene->grab();
                settle(scene->root());
                const QString path =
                    QDir(folder).filePath(QStringLiteral("practice-%1-%2.png").arg(s.name, QLatin1String(w.name)));
                ok = GalleryOutput::save(scene->grab(), path) && ok;
                gallery.look(QStringLiteral("practice-%1-%2").arg(s.name, QLatin1String(w.name)), scene->window());
            }
        }
    }
    return gallery.finish(ok);
}
