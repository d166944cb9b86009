// Renders the main window on the Home page (ready, presenting,
// with a warning and the rating prompt) and on the Settings page (its pop-up
// pickers open too), in the
// light and the dark appearance, at the window's default and smallest sizes,
// into PNG files: <folder>/light/<picture>.png and <folder>/dark/<picture>.png.
// Exits non-zero when a view fails to load, QML reports a problem or a
// picture comes out blank.

#include "core/model/ModelRig.h"
#include "pages/support/PageScene.h"
#include "shell/support/DesktopPreference.h"

#include "core/store/Stats.h"
#include "design/Fonts.h"

#include "GalleryOutput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>

#include <cstdio>
#include <functional>

namespace {

// One picture to draw. It is rendered once for each appearance and window size, with a new rig
// each time, so its state function has to build everything it needs from scratch.
struct Picture
{
    // First part of the file name: "Home" at the smallest size becomes Home-smallest.png.
    QString name;
    QString page;
    // Brings the rig into the state to be shown, before any scene exists. It may be empty, which
    // leaves the rig as it was made.
    std::function<void(ModelRig &)> state;
    // Shown scrolled to the page's end.
    bool end = false;
    // A pop-up picker or chip menu shown open (its object name).
    const char *open = nullptr;
};

// Leaves the rig in a running presentation with a target app, a camera status, a tracked shape and
// one swipe, so that the live panel has values to show. The app is put in front before the model
// starts.
void presenting(ModelRig &rig, bool paused)
{
    rig.present({7, 4242, QStringLiteral("libreoffice-impress"), QStringLiteral("LibreOffice Impress")});
    rig.model->start();
    rig.pump();
    rig.model->handleStatus({24, 11, QStringLiteral("dark")});
    EngineOutput out;
    out.shape = QStringLiteral("point");
    out.enabled = true;
    out.events = {{QStringLiteral("SWIPE_RIGHT"), std::nullopt, std::nullopt}};
    rig.model->handleFrame({std::nullopt, out, std::nullopt, 1000});
    rig.pump();
    // Pausing comes last, so the frame and its swipe are handled while gestures are still live.
    if (paused)
        rig.model->togglePause();
    rig.pump();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    GalleryOutput::Gallery gallery(argc, argv);
    // Exit code 2 means the gallery could not start; 1 is returned below when an appearance has no
    // folder to write to.
    if (!gallery.started())
        return 2;
    // Needs the application object above and has to come before the first scene, so that its text
    // is laid out with these fonts.
    Fonts::registerAll();

    const std::vector<Picture> pictures{
        {QStringLiteral("Home"), QStringLiteral("home"), {}},
        {QStringLiteral("Home-presenting"), QStringLiteral("home"), [](ModelRig &rig) { presenting(rig, false); }},
        {QStringLiteral("Home-paused"), QStringLiteral("home"), [](ModelRig &rig) { presenting(rig, true); }},
        {QStringLiteral("Home-warning-review"), QStringLiteral("home"),
         [](ModelRig &rig) {
             // Three good presentations without an answer make the rating prompt due. They are
             // stored before the relaunch because the model takes them up when it starts.
             Store::setStats({3, false});
             rig.relaunch();
             rig.keys->allowed = false;
             rig.model->refreshPermissions();
             presenting(rig, false);
             rig.model->stop();
             rig.model->beginPractice();
             rig.model->start();
             rig.pump();
         }},
        {QStringLiteral("Home-displayChip"), QStringLiteral("home"), {}, false, "displayChip"},
        {QStringLiteral("Home-cameraChip"), QStringLiteral("home"),
         [](ModelRig &rig) {
             rig.camera->deviceList.push_back({QStringLiteral("/dev/video2"), QStringLiteral("Desk camera"), false});
             rig.camerasChanged();
         },
         false, "cameraChip"},
        {QStringLiteral("Settings"), QStringLiteral("settings"), {}},
        {QStringLiteral("Settings-end"), QStringLiteral("settings"), {}, true},
        {QStringLiteral("Settings-end-hot-keys-taken"), QStringLiteral("settings"),
         [](ModelRig &rig) {
             ModelRig::Options options;
             // The held keys are options of a launch, so the rig has to be relaunched with them
             // and cannot be changed in place.
             options.hotKeysHeldElsewhere = {HotKeys::toggleId, HotKeys::pauseId};
             rig.relaunch(options);
         },
         true},
        {QStringLiteral("Settings-displayPicker"), QStringLiteral("settings"), {}, true, "displayPicker"},
        {QStringLiteral("Settings-cameraPicker"), QStringLiteral("settings"), {}, true, "cameraPicker"},
        {QStringLiteral("Settings-changed"), QStringLiteral("settings"),
         [](ModelRig &rig) {
             // Begins with default settings and not with the model's, so a field that is not set
             // here has its default value.
             KorvaniSettings s;
             s.laserColor = QStringLiteral("#2fbf5b");
             s.nextKey = NextKey::pageDown;
             s.sensitivity = 5;
             s.swipes = true;
             s.controlMode = ControlMode::keys;
             s.display = QStringLiteral("id:1");
             rig.model->setSettings(s);
             rig.pump();
         }},
        {QStringLiteral("Settings-not-saved-kept-record"), QStringLiteral("settings"),
         [](ModelRig &rig) {
             // A record kept aside at the start: its message is up.
             QDir().mkpath(Store::folder());
             QFile recents(QDir(Store::folder()).filePath(QStringLiteral("recents.json")));
             // Text that cannot be parsed as JSON. It has to be on disk before the relaunch, which
             // is when the record is read and kept aside.
             if (recents.open(QIODevice::WriteOnly))
                 recents.write("]] not json");
             recents.close();
             rig.relaunch();
             // A folder with the record's name makes the next save fail. It is created after the
             // relaunch, so that start meets only the damaged recents record and the two messages
             // have separate causes.
             QDir().mkpath(QDir(Store::folder()).filePath(QStringLiteral("settings.json")));
             KorvaniSettings s = rig.model->settings();
             s.laserColor = QStringLiteral("#2fbf5b");
             rig.model->setSettings(s);
             rig.pump();
         }},
        {QStringLiteral("Settings-not-saved"), QStringLiteral("settings"),
         [](ModelRig &rig) {
             // Something that is no plain file where the record belongs.
             QDir().mkpath(QDir(Store::folder()).filePath(QStringLiteral("settings.json")));
             KorvaniSettings s = rig.model->settings();
             s.laserColor = QStringLiteral("#2fbf5b");
             // The changed colour brings on a save, which fails because a folder stands where the
             // file belongs.
             rig.model->setSettings(s);
             rig.pump();
         }},
    };
    const std::pair<const char *, QSize> sizes[] = {{"default", {1180, 780}}, {"smallest", {940, 640}}};

    // Once false it stays false, yet the loops go on, so one bad view does not cost the remaining
    // pictures.
    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        // Set before any rig or scene of this round is made, so that they start out in the right
        // appearance.
        preferAppearance(dark);
        for (const Picture &picture : pictures) {
            for (const auto &[sizeName, size] : sizes) {
                // New for each size as well as each picture, so nothing that a state function did
                // carries over to the next one.
                ModelRig rig;
                if (picture.state)
                    picture.state(rig);
                // Set after the state function, which may relaunch the model or begin practice, so
                // that the page asked for is the one drawn.
                rig.model->setProperty("page", picture.page);
                PageScene scene(*rig.model, QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml"), size);
                const QString name = picture.name + QLatin1Char('-') + QLatin1String(sizeName);
                if (!scene.loaded()) {
                    std::fprintf(stderr, "home_settings_gallery: %s: %s\n", qPrintable(name), qPrintable(scene.error()));
                    ok = false;
                    continue;
                }
                scene.settle();
                if (picture.end) {
                    QQuickItem *page = scene.find(QStringLiteral("settingsPage"));
                    // The furthest scroll position is the content's height less the visible
                    // height: content of 2000 in a view of 640 gives 1360. The settle above comes
                    // first because the content's height is known only after layout.
                    if (page)
                        page->setProperty("contentY", page->property("contentHeight").toDouble() - page->height());
                    scene.settle();
                }
                if (picture.open) {
                    if (QQuickItem *picker = scene.find(QLatin1String(picture.open))) {
                        // Pickers expose their popup and are opened through it. A chip has no such
                        // property, so the cast yields null and the chip is clicked instead.
                        if (auto *popup = picker->property("popup").value<QObject *>())
                            QMetaObject::invokeMethod(popup, "open");
                        else
                            PageScene::click(picker);
                    }
                    scene.settle();
                }
                const QImage drawn = scene.scene().grab();
                // The save stands before "&& ok" on purpose: the other way round, one earlier
                // failure would skip the writing of every later picture.
                ok = GalleryOutput::save(drawn, QDir(folder).filePath(name + QStringLiteral(".png"))) && ok;
                gallery.look(name, scene.scene().window(), drawn,
                             picture.page == QLatin1String("home") ? QStringList{QStringLiteral("startStop")} : QStringList{});
            }
        }
    }
    return gallery.finish(ok);
}
