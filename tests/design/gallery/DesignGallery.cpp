// Renders every component of the design system, in the light and the dark
// appearance, into PNG files in the folder given on the command line:
// <folder>/light/<sheet>.png and <folder>/dark/<sheet>.png. Exits non-zero when
// a sheet fails to load, QML reports a problem or a picture comes out blank.

#include "design/Colors.h"
#include "design/Components/PreviewFeed.h"
#include "design/Fonts.h"
#include "design/Grain.h"
#include "design/StatusIcon.h"

#include "DesignFixtures.h"
#include "GalleryOutput.h"
#include "QuickScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>

#include <cstdio>

namespace {

struct Sheet
{
    const char *name;
    QSize size;
};

const Sheet sheets[] = {
    {"Tokens", {760, 420}},   {"Type", {760, 520}}, {"Surfaces", {640, 360}},
    {"Buttons", {760, 420}},  {"Cards", {760, 520}}, {"Page", {1000, 900}},
    {"Logo", {640, 300}},     {"Glyphs", {860, 760}}, {"Hand", {760, 480}},
};

// A stand-in camera picture: a lit gradient with a label on the camera's
// left, so the mirrored preview shows it on the right.
QImage cameraFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient light(0, 0, 640, 480);
    light.setColorAt(0, QColor(0x5A, 0x4E, 0x3C));
    light.setColorAt(1, QColor(0x1E, 0x24, 0x2C));
    painter.fillRect(frame.rect(), light);
    painter.setPen(QColor(0xF6, 0xF5, 0xF1));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
    painter.drawText(QRect(24, 24, 300, 60), Qt::AlignLeft, QStringLiteral("CAMERA LEFT"));
    return frame;
}

// The three status icons at 18 and 36 pixels (its 1× and 2× images) and at
// 144, on the paper colour.
QImage statusIcons(bool dark)
{
    const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    QImage sheet(3 * 180, 250, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(G::paper());
    QPainter painter(&sheet);
    const RunState states[] = {RunState::off, RunState::on, RunState::paused};
    for (int i = 0; i < 3; ++i) {
        const double left = i * 180 + 18;
        painter.drawImage(QPointF(left, 18), StatusIcon::image(states[i], 1, ink));
        QImage sharp = StatusIcon::image(states[i], 2, ink);
        sharp.setDevicePixelRatio(1); // shown at its 36 pixels
        painter.drawImage(QPointF(left + 30, 18), sharp);
        StatusIcon::draw(painter, QRectF(left, 80, 144, 144), states[i], ink);
    }
    return sheet;
}

QVariantList handPoints()
{
    QVariantList points;
    for (const Pt &p : DesignFixtures::hand())
        points.append(QPointF(p.x, p.y));
    return points;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    GalleryOutput::Gallery gallery(argc, argv);
    if (!gallery.started())
        return 2;
    Fonts::registerAll();

    PreviewFeed feed;
    feed.push(cameraFrame());
    const QVariantMap context{{QStringLiteral("cameraFeed"), QVariant::fromValue(&feed)},
                              {QStringLiteral("handPoints"), handPoints()}};

    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        for (const Sheet &sheet : sheets) {
            QString error;
            const QUrl url(QStringLiteral("qrc:/gallery/sheets/%1.qml").arg(QLatin1String(sheet.name)));
            auto scene = QuickScene::loadFile(url, sheet.size, context, &error);
            if (!scene) {
                std::fprintf(stderr, "gallery: %s: %s\n", sheet.name, qPrintable(error));
                ok = false;
                continue;
            }
            scene->root()->setSize(sheet.size);
            ok = GalleryOutput::save(scene->grab(), QDir(folder).filePath(QLatin1String(sheet.name) + QStringLiteral(".png"))) && ok;
        }
        ok = GalleryOutput::save(statusIcons(dark), QDir(folder).filePath(QStringLiteral("StatusIcon.png"))) && ok;
    }
    ok = GalleryOutput::save(Grain::image(), gallery.out().filePath(QStringLiteral("Grain.png"))) && ok;
    return gallery.finish(ok);
}
