// Prints how long one frame of the Practice Zone page takes in Qt Quick's
// software renderer while the laser moves over the sample deck: the page at
// 1180 × 780 on stand-in models, the pointer layer stepped and the window
// rendered once per frame. Median and 90th percentile in milliseconds.

#include "design/Fonts.h"
#include "practice/PointerLayer.h"
#include "tracking/EngineData.h"

#include "DesignFixtures.h"
#include "QuickScene.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

void run(const char *tab, int slide)
{
    QVariantList hand;
    for (const Pt &p : DesignFixtures::hand())
        hand.append(QPointF(p.x, p.y));
    const QVariantMap context{{QStringLiteral("sheetTab"), QString::fromLatin1(tab)},
                              {QStringLiteral("sheetSlide"), slide},
                              {QStringLiteral("sheetGreeted"), true},
                              {QStringLiteral("handPoints"), hand}};
    const QSize size(1180, 780);
    QString error;
    auto scene = QuickScene::loadFile(QUrl(QStringLiteral("qrc:/bench/PracticeSheet.qml")), size, context, &error);
    if (!scene) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return;
    }
    scene->root()->setSize(size);
    scene->grab();
    QObject *live = qvariant_cast<QObject *>(scene->root()->property("live"));
    const auto layers = scene->root()->findChildren<PointerLayer *>();

    constexpr int frames = 240;
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 60.0;
        live->setProperty("laser", QPointF(0.5 + 0.3 * std::cos(t * 2), 0.5 + 0.25 * std::sin(t * 3)));
        const auto start = std::chrono::steady_clock::now();
        for (PointerLayer *layer : layers) {
            if (layer->isVisible())
                layer->advanceTo(10 + t);
        }
        scene->grab();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        ms.push_back(spent.count());
    }
    std::printf("practice page %-8s slide %d  1180 x 780  median %6.2f ms  p90 %6.2f ms  (%d frames)\n", tab,
                slide, percentile(ms, 0.5), percentile(ms, 0.9), frames);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Fonts::registerAll();
    // The pictograms and bones come from engine.js, as in the program.
    EngineData::glyphs();
    run("sandbox", 1);
    run("course", 2);
    run("course", 3); // the spotlight darkens the whole deck
    return 0;
}
