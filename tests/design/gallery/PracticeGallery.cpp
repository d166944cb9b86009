// Renders the Practice Zone page on stand-in models that carry the texts the
// real ones give (the engine's hints, the coach's and the gate's lines), in
// the light and the dark appearance, at the page area of the default window
// (1180 × 780) and of the smallest one (940 × 640), each beside the 253-point
// sidebar: <folder>/<light|dark>/practice-<scenario>-<window>.png. Exits
// non-zero when a sheet fails to load, QML reports a problem, a picture comes
// out blank or shows a problem a person would see.

#include "design/Colors.h"
#include "design/Fonts.h"
#include "practice/CoachRules.h"
#include "practice/CourseRules.h"
#include "practice/PointerLayer.h"
#include "practice/TickingItem.h"
#include "tracking/GestureEngine.h"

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

// The hints the gesture engine gives on each slide of the course, walked
// through as a presenter would; where a slide has two (a later one once the
// first task is half done), the longer, which needs the more room.
QVariantMap courseHints()
{
    QVariantMap hints;
    const std::unique_ptr<GestureEngine> engine = GestureEngine::create();
    if (!engine)
        return hints;
    double now = 0;
    const auto keep = [&hints](const std::optional<TutorialState> &state) {
        if (!state)
            return;
        const QString key = QString::number(state->slide);
        if (state->hint.size() > hints.value(key).toString().size())
            hints.insert(key, state->hint);
    };
    keep(engine->tutorialReset());
    const auto step = [&](std::vector<QString> events, bool spot = false, int64_t laserHits = 0) {
        std::vector<EngineEvent> made;
        for (const QString &type : events)
            made.push_back({type, std::nullopt, std::nullopt});
        now += 150;
        keep(engine->tutorialStep(made, false, spot, laserHits, now));
    };
    const auto nextSlide = [&] {
        now += 1300;
        keep(engine->tutorialStep({}, false, false, 0, now));
    };
    step({QStringLiteral("SWIPE_RIGHT")});
    nextSlide();
    step({}, false, 3);
    nextSlide();
    for (int i = 0; i < 12; ++i)
        step({}, true);
    nextSlide();
    step({QStringLiteral("BLANK_TOGGLE")});
    step({QStringLiteral("BLANK_TOGGLE")});
    nextSlide();
    step({QStringLiteral("SWIPE_LEFT")});
    nextSlide();
    step({QStringLiteral("GESTURES_OFF")});
    step({QStringLiteral("GESTURES_ON")});
    nextSlide();
    return hints;
}

// The longest line the coach says under the deck.
QString longestCoachLine()
{
    QString longest;
    for (const QString &line : {CoachRules::gesturesOffLine(), CoachRules::wrongWayLine(), CoachRules::frameRateLine(12)}) {
        if (line.size() > longest.size())
            longest = line;
    }
    return longest;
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
    const QVariantMap hints = courseHints();
    if (hints.size() != 7) {
        std::fprintf(stderr, "practice_gallery: the engine gave hints for %d slides, not 7\n", int(hints.size()));
        return 1;
    }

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
                                          {QStringLiteral("handPoints"), handPoints()},
                                          {QStringLiteral("sheetHints"), hints},
                                          {QStringLiteral("sheetHelloSub"), CourseRules::gateNoHandLine()},
                                          {QStringLiteral("sheetCoach"), longestCoachLine()},
                                          {QStringLiteral("sheetFinish"), CourseRules::finishText(112000)}};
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
                const QImage drawn = scene->grab();
                ok = GalleryOutput::save(drawn, path) && ok;
                // The course's current step and, at its end, the ways out
                // stand in the rail without scrolling.
                QStringList mustShow;
                if (s.tab == QLatin1String("course"))
                    mustShow << (s.slide < 7 ? QStringLiteral("row%1").arg(s.slide) : QStringLiteral("startPresenting"));
                if (s.tab == QLatin1String("course") && s.slide == 7)
                    mustShow << QStringLiteral("trySampleDeck");
                gallery.look(QStringLiteral("practice-%1-%2").arg(s.name, QLatin1String(w.name)), scene->window(), drawn,
                             mustShow);
            }
        }
    }
    return gallery.finish(ok);
}
