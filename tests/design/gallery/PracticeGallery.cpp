// Renders the Practice Zone page on stand-in models, in the light and the
// dark appearance, at the page area of the default window (1180 × 780) and
// of the smallest one (940 × 640), each beside the 253-point sidebar:
// <folder>/<light|dark>/practice-<scenario>-<window>.png. Exits non-zero when
// a sheet fails to load, QML reports a problem or a picture comes out blank.

#include "design/Colors.h"
#include "design/Components/HandTables.h"
#include "design/Fonts.h"
#include "practice/PointerLayer.h"
#include "practice/TickingItem.h"
#include "tracking/EngineData.h"

#include "DesignFixtures.h"
#include "GalleryOutput.h"
#include "QuickScene.h"
#include "support/LeakCheck.h"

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: practice_gallery <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    GalleryOutput::countProblems();

    Fonts::registerAll();
    const GlyphTable glyphs = DesignFixtures::glyphs();
    const HandTables::Bones bones = EngineData::builtInBones();
    HandTables::useForTesting(&glyphs, &bones);

    std::vector<Scenario> scenarios = {{QStringLiteral("course-hello"), QStringLiteral("course"), 1, false},
                                       {QStringLiteral("sandbox"), QStringLiteral("sandbox"), 1, true},
                                       {QStringLiteral("check"), QStringLiteral("check"), 1, true}};
    for (int n = 1; n <= 7; ++n)
        scenarios.push_back({QStringLiteral("course-%1").arg(n), QStringLiteral("course"), n, true});
    const Window windows[] = {{"1180x780", {1180 - 253, 780}}, {"940x640", {940 - 253, 640}}};

    bool ok = true;
    for (const bool dark : {false, true}) {
        DesignFixtures::setAppearance(dark);
        const QString folder = out.filePath(QLatin1String(dark ? "dark" : "light"));
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "gallery: cannot make %s\n", qPrintable(folder));
            return 1;
        }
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
            }
        }
    }
    if (GalleryOutput::problems() > 0)
        std::fprintf(stderr, "gallery: %d problem(s) reported while drawing\n", GalleryOutput::problems());
    checkLeaksBeforeQtShutdown();
    return ok && GalleryOutput::problems() == 0 ? 0 : 1;
}
