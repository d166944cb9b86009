// Renders the Privacy and About pages and each step of the first-run flow in
// the main window, light and dark, at the default and the smallest window
// size, into PNG files: <folder>/light/<picture>.png and
// <folder>/dark/<picture>.png. Exits non-zero when a view fails to load, QML
// reports a problem, a picture comes out blank or shows a problem a person
// would see (a step's main button out of view among them, or the note its
// press brings up).

#include "shell/support/DesktopPreference.h"
#include "shell/support/ShellRig.h"

#include "GalleryOutput.h"
#include "QuickScene.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>

#include <cstdio>
#include <functional>

namespace {

struct Picture
{
    QString name;
    // Sets the model up before the window is drawn.
    std::function<void(ShellRig &)> state;
    // Works the drawn window: clicks, scrolling, the demo's moment.
    std::function<void(ShellRig &, QuickScene &)> act;
    // The step's main button, and whatever else must be in view without
    // scrolling.
    QStringList mustShow = {};
};

QQuickItem *find(QuickScene &scene, const char *name)
{
    return ShellRig::findIn(scene.root(), QLatin1String(name));
}

void click(ShellRig &rig, QuickScene &scene, const char *name)
{
    if (QQuickItem *item = find(scene, name))
        QMetaObject::invokeMethod(item, "clicked");
    rig.settle();
    scene.grab();
}

void scrollToEnd(QuickScene &scene, const char *name)
{
    scene.grab();
    if (QQuickItem *page = find(scene, name))
        page->setProperty("contentY", page->property("contentHeight").toDouble() - page->height());
}

void freezeShowcase(QuickScene &scene, double phase)
{
    if (QQuickItem *showcase = find(scene, "showcase")) {
        showcase->setProperty("running", false);
        showcase->setProperty("phase", phase);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    GalleryOutput::Gallery gallery(argc, argv);
    if (!gallery.started())
        return 2;

    const auto firstRun = [](ShellRig &rig) { rig.withdrawConsent(); };
    const auto noXtest = [](ShellRig &rig) {
        rig.withdrawConsent();
        rig.rig().keys->allowed = false;
        rig.model().refreshPermissions();
    };
    const auto cameraOff = [](ShellRig &rig) {
        rig.withdrawConsent();
        rig.rig().camera->accessState = CameraAccess::denied;
        rig.model().refreshPermissions();
    };
    const std::vector<Picture> pictures{
        {QStringLiteral("Privacy"), [](ShellRig &rig) { rig.show(QStringLiteral("privacy")); }, {}},
        {QStringLiteral("Privacy-end"), [](ShellRig &rig) { rig.show(QStringLiteral("privacy")); },
         [](ShellRig &, QuickScene &scene) { scrollToEnd(scene, "privacyPage"); }},
        {QStringLiteral("About"), [](ShellRig &rig) { rig.show(QStringLiteral("about")); }, {}},
        {QStringLiteral("About-middle"), [](ShellRig &rig) { rig.show(QStringLiteral("about")); },
         [](ShellRig &, QuickScene &scene) {
             scene.grab();
             if (QQuickItem *page = find(scene, "aboutPage"))
                 page->setProperty("contentY", 560);
         }},
        {QStringLiteral("About-end"), [](ShellRig &rig) { rig.show(QStringLiteral("about")); },
         [](ShellRig &, QuickScene &scene) { scrollToEnd(scene, "aboutPage"); }},
        // The monogram just above the page's top, under the menu bar.
        {QStringLiteral("About-past-monogram"), [](ShellRig &rig) { rig.show(QStringLiteral("about")); },
         [](ShellRig &, QuickScene &scene) {
             scene.grab();
             if (QQuickItem *page = find(scene, "aboutPage"))
                 page->setProperty("contentY", 330);
         }},
        {QStringLiteral("Onboarding-1-laser"), firstRun,
         [](ShellRig &, QuickScene &scene) { freezeShowcase(scene, 0.42); }, {QStringLiteral("turnOnCamera")}},
        {QStringLiteral("Onboarding-1-spotlight"), firstRun,
         [](ShellRig &, QuickScene &scene) { freezeShowcase(scene, 0.82); }, {QStringLiteral("turnOnCamera")}},
        {QStringLiteral("Onboarding-1-title"), firstRun,
         [](ShellRig &, QuickScene &scene) { freezeShowcase(scene, 0.15); }, {QStringLiteral("turnOnCamera")}},
        {QStringLiteral("Onboarding-1-camera-off"), cameraOff,
         [](ShellRig &rig, QuickScene &scene) {
             freezeShowcase(scene, 0.05);
             click(rig, scene, "turnOnCamera");
         }, {QStringLiteral("turnOnCamera"), QStringLiteral("cameraNote")}},
        {QStringLiteral("Onboarding-2"), firstRun,
         [](ShellRig &rig, QuickScene &scene) { click(rig, scene, "turnOnCamera"); }, {QStringLiteral("continueToPractice")}},
        {QStringLiteral("Onboarding-2-no-xtest"), noXtest,
         [](ShellRig &rig, QuickScene &scene) { click(rig, scene, "turnOnCamera"); }, {QStringLiteral("continueToPractice")}},
        {QStringLiteral("Onboarding-3"), firstRun,
         [](ShellRig &rig, QuickScene &scene) {
             click(rig, scene, "turnOnCamera");
             click(rig, scene, "continueToPractice");
         }, {QStringLiteral("finishSetup")}},
    };
    const std::pair<const char *, QSize> sizes[] = {{"default", {1180, 780}}, {"smallest", {940, 640}}};

    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        preferAppearance(dark);
        for (const Picture &picture : pictures) {
            for (const auto &[sizeName, size] : sizes) {
                const QString name = picture.name + QLatin1Char('-') + QLatin1String(sizeName);
                ShellRig rig;
                if (picture.state)
                    picture.state(rig);
                QString error;
                auto scene = QuickScene::loadFile(QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")), size, {},
                                                  &error);
                if (!scene) {
                    std::fprintf(stderr, "onboarding_gallery: %s: %s\n", qPrintable(name), qPrintable(error));
                    ok = false;
                    continue;
                }
                // A window is never smaller than it lets itself be made.
                const QSize windowSize = size.expandedTo(scene->window()->minimumSize());
                scene->window()->resize(windowSize);
                scene->root()->setSize(windowSize);
                rig.settle();
                if (picture.act)
                    picture.act(rig, *scene);
                // A new step fades in over a quarter of a second.
                QElapsedTimer fading;
                fading.start();
                while (fading.elapsed() < 350)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                rig.settle();
                const QImage drawn = scene->grab();
                ok = GalleryOutput::save(drawn, QDir(folder).filePath(name + QStringLiteral(".png"))) && ok;
                gallery.look(name, scene->window(), drawn, picture.mustShow);
            }
        }
    }
    return gallery.finish(ok);
}
