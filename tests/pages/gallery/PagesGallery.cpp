// Renders the main window on each page, with its menus and the Home page's
// chip menus open, and the first-run slot, at the default and the smallest
// size, and the tray panel in its states, in the light and the dark
// appearance, into PNG files: <folder>/light/<picture>.png and
// <folder>/dark/<picture>.png. Exits non-zero when a view fails to load, QML
// reports a problem, a picture comes out blank or shows a problem a person
// would see.

#include "shell/support/DesktopPreference.h"
#include "shell/support/ShellRig.h"

#include "design/Colors.h"
#include "design/Fonts.h"
#include "shell/StatusIconEngine.h"

#include "GalleryOutput.h"
#include "QuickScene.h"

#include <QDir>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Picture
{
    QString name;
    QString view;  // a QML file: the main window or the tray panel
    QSize size;    // height 0: the view's own height
    std::function<void(ShellRig &)> state;
    // Works the drawn window: opens a menu.
    std::function<void(QuickScene &)> act = {};
};

// What a person would notice in the tray panel: its note on taken hot keys
// naming a button that is not there, or not usable, or reads otherwise.
// Empty when the note promises only what the panel offers.
QString notePromisesTooMuch(const QuickScene &scene)
{
    const QQuickItem *note = scene.find(QStringLiteral("panelHotKeys"));
    const QQuickItem *startStop = scene.find(QStringLiteral("panelStartStop"));
    const QQuickItem *pause = scene.find(QStringLiteral("panelPause"));
    if (!note || !note->isVisible() || !startStop || !pause)
        return {};
    const QString said = note->property("text").toString();
    const auto title = [](const QQuickItem *button) {
        return button->isVisible() && button->isEnabled() ? button->property("text").toString() : QString();
    };
    // "Start presenting", "Stop", "Pause gestures", "Resume gestures": a
    // button is named by its first word.
    QStringList offered;
    for (const QString &text : {title(startStop), title(pause)}) {
        if (!text.isEmpty())
            offered << text.section(QLatin1Char(' '), 0, 0);
    }
    // What works instead follows the colon.
    const QStringList works = said.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const char *named : {"Start", "Stop", "Pause", "Resume"}) {
        if (works.contains(QLatin1String(named)) && !offered.contains(QLatin1String(named)))
            return QStringLiteral("the note names %1, which the panel does not offer: %2")
                .arg(QLatin1String(named), said);
    }
    return {};
}

// Clicks the item's middle as the pointer would.
void click(QuickScene &scene, QQuickItem *item)
{
    if (!item)
        return;
    scene.grab();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centre.toPoint());
}

void collect(QQuickItem *item, const char *type, std::vector<QQuickItem *> &found)
{
    if (item->inherits(type))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collect(child, type, found);
}

// Opens a menu of the window's menu bar as a click on its title does.
std::function<void(QuickScene &)> openMenu(int index)
{
    return [index](QuickScene &scene) {
        std::vector<QQuickItem *> titles;
        collect(scene.root(), "QQuickMenuBarItem", titles);
        click(scene, index < int(titles.size()) ? titles[index] : nullptr);
    };
}

// Opens a chip's menu on the Home page.
std::function<void(QuickScene &)> openChip(const char *chip)
{
    return [chip](QuickScene &scene) { click(scene, ShellRig::findIn(scene.root(), QLatin1String(chip))); };
}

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

// Presses Tab until the control of that name has the keyboard's focus.
std::function<void(QuickScene &)> tabTo(const char *name)
{
    return [name](QuickScene &scene) {
        scene.window()->requestActivate();
        if (!QTest::qWaitForWindowActive(scene.window()))
            return;
        for (int press = 0; press < 200; ++press) {
            QTest::keyClick(scene.window(), Qt::Key_Tab);
            const QQuickItem *item = scene.window()->activeFocusItem();
            if (!item || item->objectName() == QLatin1String(name))
                return;
        }
    };
}

// The kind of a control as its QML type names it.
QString kindOf(const QQuickItem *item)
{
    return QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
}

// Tabs once round the view and keeps, for each kind of control not yet
// kept, its place cut from the window while it has the focus.
void focusTiles(const QString &view, QSize size, const std::function<void(ShellRig &)> &state,
                std::vector<std::pair<QString, QImage>> &tiles)
{
    ShellRig rig;
    state(rig);
    auto scene = QuickScene::loadFile(QUrl(view), size);
    if (!scene)
        return;
    if (size.height() == 0)
        size.setHeight(qCeil(scene->root()->implicitHeight()));
    scene->window()->resize(size);
    scene->root()->setSize(size);
    scene->window()->requestActivate();
    if (!QTest::qWaitForWindowActive(scene->window()))
        return;
    rig.settle();
    QQuickItem *first = nullptr;
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(scene->window(), Qt::Key_Tab);
        QQuickItem *item = scene->window()->activeFocusItem();
        if (!item || item == first)
            break;
        first = first ? first : item;
        const QString kind = kindOf(item);
        if (std::any_of(tiles.begin(), tiles.end(), [&](const auto &tile) { return tile.first == kind; }))
            continue;
        const QImage drawn = scene->grab();
        const QRect place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        tiles.emplace_back(kind, drawn.copy(place.adjusted(-14, -14, 14, 14).intersected(drawn.rect())));
    }
}

// One control of each kind with the keyboard's focus on it, as the window
// draws it, the tiles in rows on the page's paper.
QImage focusSheet(const QString &root, const QString &panel)
{
    std::vector<std::pair<QString, QImage>> tiles;
    for (const char *page : {"home", "settings", "practice", "about"})
        focusTiles(root, {1180, 780}, [page](ShellRig &rig) { rig.show(QLatin1String(page)); }, tiles);
    focusTiles(panel, {330, 0}, [](ShellRig &rig) { rig.present(false); }, tiles);
    const int width = 1180;
    int x = 0;
    int y = 0;
    int row = 0;
    std::vector<QPoint> at;
    for (const auto &[kind, tile] : tiles) {
        if (x > 0 && x + tile.width() > width) {
            x = 0;
            y += row + 10;
            row = 0;
        }
        at.emplace_back(x, y);
        x += tile.width() + 10;
        row = std::max(row, tile.height());
    }
    QImage sheet(width, y + row, QImage::Format_RGB32);
    sheet.fill(G::paper());
    QPainter painter(&sheet);
    for (size_t i = 0; i < tiles.size(); ++i)
        painter.drawImage(at[i], tiles[i].second);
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

    const QString root = QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml");
    const QString panel = QStringLiteral("qrc:/Korvani/Pages/MenuBarPanel.qml");
    const std::pair<const char *, QSize> windows[] = {{"", {1180, 780}}, {"-smallest", {940, 640}}};
    std::vector<Picture> pictures;
    for (const auto &[suffix, size] : windows) {
        const QString end = QLatin1String(suffix);
        for (const char *page : {"home", "practice", "gestures", "settings", "privacy", "about"}) {
            pictures.push_back({QStringLiteral("Window-%1").arg(QLatin1String(page)) + end, root, size,
                                [page](ShellRig &rig) { rig.show(QLatin1String(page)); }});
        }
        pictures.push_back({QStringLiteral("Window-gestures-swipes-recents") + end, root, size, [](ShellRig &rig) {
                                rig.addRecents(); // a new model: first
                                rig.show(QStringLiteral("gestures"));
                                rig.setSwipes(true);
                            }});
        pictures.push_back({QStringLiteral("Window-home-many-recents-camera-on") + end, root, size, [](ShellRig &rig) {
                                rig.addRecents(30);
                                rig.present(false);
                            }});
        pictures.push_back({QStringLiteral("Window-onboarding") + end, root, size,
                            [](ShellRig &rig) { rig.withdrawConsent(); }});
        const char *menus[] = {"file", "presentation"};
        for (int i = 0; i < 2; ++i) {
            pictures.push_back({QStringLiteral("Menu-%1").arg(QLatin1String(menus[i])) + end, root, size,
                                [](ShellRig &rig) { rig.show(QStringLiteral("home")); }, openMenu(i)});
        }
        // Tab has brought the page down to a control below the fold.
        pictures.push_back({QStringLiteral("Window-settings-focus") + end, root, size,
                            [](ShellRig &rig) { rig.show(QStringLiteral("settings")); }, tabTo("mode-keys")});
        pictures.push_back({QStringLiteral("Window-home-hot-keys-taken") + end, root, size, [](ShellRig &rig) {
                                rig.holdHotKeysElsewhere();
                                rig.show(QStringLiteral("home"));
                            }});
        pictures.push_back({QStringLiteral("Menu-presentation-hot-keys-taken") + end, root, size,
                            [](ShellRig &rig) {
                                rig.holdHotKeysElsewhere();
                                rig.show(QStringLiteral("home"));
                            },
                            openMenu(1)});
        pictures.push_back({QStringLiteral("Window-gestures-hot-keys-taken") + end, root, size, [](ShellRig &rig) {
                                rig.holdHotKeysElsewhere();
                                rig.show(QStringLiteral("gestures"));
                            }});
        // The start/stop hot key pressed before the first-run setup.
        pictures.push_back({QStringLiteral("Window-onboarding-started") + end, root, size, [](ShellRig &rig) {
                                rig.withdrawConsent();
                                rig.model().start();
                            }});
        pictures.push_back({QStringLiteral("Menu-presentation-practising") + end, root, size,
                            [](ShellRig &rig) { rig.show(QStringLiteral("practice")); }, openMenu(1)});
        pictures.push_back({QStringLiteral("Menu-presentation-before-setup") + end, root, size,
                            [](ShellRig &rig) { rig.withdrawConsent(); }, openMenu(1)});
        for (const char *chip : {"cameraChip", "displayChip", "modeChip"}) {
            pictures.push_back({QStringLiteral("Home-%1").arg(QLatin1String(chip)) + end, root, size,
                                [](ShellRig &rig) { rig.show(QStringLiteral("home")); }, openChip(chip)});
        }
    }
    pictures.push_back({QStringLiteral("Panel-setup"), panel, {330, 0}, [](ShellRig &rig) { rig.withdrawConsent(); }});
    pictures.push_back({QStringLiteral("Panel-ready"), panel, {330, 0}, [](ShellRig &rig) { rig.refuseStart(); }});
    pictures.push_back({QStringLiteral("Panel-ready-hot-keys-taken"), panel, {330, 0}, [](ShellRig &rig) {
                            rig.holdHotKeysElsewhere();
                            rig.refuseStart();
                        }});
    pictures.push_back({QStringLiteral("Panel-practising"), panel, {330, 0}, [](ShellRig &rig) {
                            rig.model().beginPractice();
                            rig.model().start(); // refused, with its message
                        }});
    pictures.push_back({QStringLiteral("Panel-practising-hot-keys-taken"), panel, {330, 0}, [](ShellRig &rig) {
                            rig.holdHotKeysElsewhere();
                            rig.model().beginPractice();
                        }});
    pictures.push_back({QStringLiteral("Panel-presenting"), panel, {330, 0}, [](ShellRig &rig) { rig.present(false); }});
    for (const bool paused : {false, true}) {
        pictures.push_back({QStringLiteral("Panel-%1-hot-keys-taken").arg(paused ? "paused" : "presenting"), panel,
                            {330, 0}, [paused](ShellRig &rig) {
                                rig.holdHotKeysElsewhere();
                                rig.present(paused);
                            }});
    }
    pictures.push_back({QStringLiteral("Panel-paused"), panel, {330, 0}, [](ShellRig &rig) { rig.present(true); }});
    pictures.push_back({QStringLiteral("Panel-no-slideshow"), panel, {330, 0}, [](ShellRig &rig) {
                            rig.present(false);
                            rig.swipe(); // nothing outside Korvani to take the key
                        }});

    bool ok = true;
    for (const bool dark : {false, true}) {
        const QString folder = gallery.appearance(dark);
        if (folder.isEmpty())
            return 1;
        preferAppearance(dark);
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
            // A window is never smaller than it lets itself be made.
            QSize size = picture.size.expandedTo(scene->window()->minimumSize());
            if (size.height() == 0)
                size.setHeight(qCeil(scene->root()->implicitHeight()));
            scene->window()->resize(size);
            scene->root()->setSize(size);
            rig.settle();
            // A panel follows its content's height, as its window does, also
            // once wrapped lines have found their width.
            if (picture.size.height() == 0 && qCeil(scene->root()->implicitHeight()) != size.height()) {
                size.setHeight(qCeil(scene->root()->implicitHeight()));
                scene->window()->resize(size);
                scene->root()->setSize(size);
                rig.settle();
            }
            if (picture.act) {
                picture.act(*scene);
                rig.settle();
            }
            const QImage drawn = scene->grab();
            if (const QString wrong = notePromisesTooMuch(*scene); !wrong.isEmpty()) {
                std::fprintf(stderr, "pages_gallery: %s: %s\n", qPrintable(picture.name), qPrintable(wrong));
                ok = false;
            }
            ok = GalleryOutput::save(drawn, QDir(folder).filePath(picture.name + QStringLiteral(".png"))) && ok;
            gallery.look(picture.name, scene->window(), drawn,
                         picture.name.startsWith(QLatin1String("Window-home")) ? QStringList{QStringLiteral("startStop")}
                                                                               : QStringList{});
        }
        ok = GalleryOutput::save(trayIcons(), QDir(folder).filePath(QStringLiteral("TrayIcon.png"))) && ok;
        ok = GalleryOutput::save(focusSheet(root, panel), QDir(folder).filePath(QStringLiteral("Focus.png"))) && ok;
    }
    return gallery.finish(ok);
}
