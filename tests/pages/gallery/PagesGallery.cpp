// Renders the main window's content on each page, the first-run slot and the
// tray panel in its states, in the light and the dark appearance, into PNG
// files: <folder>/light/<picture>.png and <folder>/dark/<picture>.png. Exits
// non-zero when a view fails to load, QML reports a problem or a picture
// comes out blank.

#include "shell/support/ShellRig.h"

#include "design/Fonts.h"
#include "shell/StatusIconEngine.h"

#include "GalleryOutput.h"
#include "QuickScene.h"

#include <QDir>
#include <QApplication>
#include <QPainter>
#include <QQuickItem>

#include <cstdio>
#include <functional>

namespace {

struct Picture
{
    QString name;
    QString view;  // a file of Korvani.Pages
    QSize size;    // height 0: the view's own height
    std::function<void(ShellRig &)> state;
};

// The tray icon in its three states at the sizes trays ask for, on a dark
// and a light panel (the guess of the panel's colour either way round).
QImage trayIcons()
{
    const int sizes[] = {16, 22, 24, 32, 48};
    const RunState states[] = {RunState::off, RunState::on, RunState::paused};
    const QColor panels[] = {QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE)};
    QImage sheet(2 * 3 * 60, 5 * 56, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int p = 0; p < 2; ++p) {
        for (int s = 0; s < 3; ++s) {
            const QRect column((p * 3 + s) * 60, 0, 60, sheet.height());
            painter.fillRect(column, panels[p]);
            for (int i = 0; i < 5; ++i) {
                const QSize size(sizes[i], sizes[i]);
                const QPixmap icon = StatusIconEngine::icon(states[s], panels[p]).pixmap(size);
                painter.drawPixmap(column.left() + (60 - sizes[i]) / 2, i * 56 + (56 - sizes[i]) / 2, icon);
            }
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    GalleryOutput::Gallery gallery(argc, argv);
    if (!gallery.started())
        return 2;
    Fonts::registerAll();

    const QString root = QStringLiteral("qrc:/Korvani/Pages/RootView.qml");
    const QString panel = QStringLiteral("qrc:/Korvani/Pages/MenuBarPanel.qml");
    std::vector<Picture> pictures;
    for (const char *page : {"home", "practice", "gestures", "settings", "privacy", "about"}) {
        pictures.push_back({QStringLiteral("Window-%1").arg(QLatin1String(page)), root, {1180, 780},
                            [page](ShellRig &rig) { rig.show(QLatin1String(page)); }});
    }
    pictures.push_back({QStringLiteral("Window-gestures-swipes-recents"), root, {940, 640}, [](ShellRig &rig) {
                            rig.addRecents(); // a new model: first
                            rig.show(QStringLiteral("gestures"));
                            rig.setSwipes(true);
                        }});
    pictures.push_back({QStringLiteral("Window-home-many-recents-camera-on"), root, {940, 640}, [](ShellRig &rig) {
                            rig.addRecents(30);
                            rig.present(false);
                        }});
    pictures.push_back({QStringLiteral("Window-onboarding"), root, {1180, 780},
                        [](ShellRig &rig) { rig.withdrawConsent(); }});
    pictures.push_back({QStringLiteral("Panel-setup"), panel, {330, 0}, [](ShellRig &rig) { rig.withdrawConsent(); }});
    pictures.push_back({QStringLiteral("Panel-ready"), panel, {330, 0}, [](ShellRig &rig) { rig.refuseStart(); }});
    pictures.push_back({QStringLiteral("Panel-presenting"), panel, {330, 0}, [](ShellRig &rig) { rig.present(false); }});
    pictures.push_back({QStringLiteral("Panel-paused"), panel, {330, 0}, [](ShellRig &rig) { rig.present(true); }});

    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        for (const Picture &picture : pictures) {
            ShellRig rig;
            picture.state(rig);
            QString error;
            auto scene = QuickScene::loadFile(QUrl(picture.view), picture.size, {}, &error);
            if (!scene) {
                std::fprintf(stderr, "pages_gallery: %s: %s\n", qPrintable(picture.name), qPrintable(error));
                ok = false;
                continue;
            }
            QSize size = picture.size;
            if (size.height() == 0)
                size.setHeight(qCeil(scene->root()->implicitHeight()));
            scene->window()->resize(size);
            scene->root()->setSize(size);
            rig.settle();
            ok = GalleryOutput::save(scene->grab(), QDir(folder).filePath(picture.name + QStringLiteral(".png"))) && ok;
        }
        ok = GalleryOutput::save(trayIcons(), QDir(folder).filePath(QStringLiteral("TrayIcon.png"))) && ok;
    }
    return gallery.finish(ok);
}
