// Escape in the application's own windows, pressed on a real X display with a
// window manager: it closes what is open and leaves nothing half open.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "shell/MainWindowHost.h"

#include <QCursor>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

void collect(QQuickItem *item, const char *type, std::vector<QQuickItem *> &found)
{
    if (item->inherits(type))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collect(child, type, found);
}

class WindowKeys : public DesktopTest
{
protected:
    // Opens the main window on the rig's model (the host is the caller's, so
    // that it goes before the rig) and finds its two menu titles.
    void openMainWindow(ShellRig &rig, std::unique_ptr<MainWindowHost> &host)
    {
        host = std::make_unique<MainWindowHost>(rig.engine(), QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
        ASSERT_TRUE(host->open());
        window = host->window();
        waitForItem(window, QStringLiteral("rootView"));
        collect(window->contentItem(), "QQuickMenuBarItem", titles);
        ASSERT_EQ(titles.size(), 2u);
    }

    QQuickWindow *window = nullptr;
    std::vector<QQuickItem *> titles;
};

void press(const char *key)
{
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(key)}), 0);
}

// Whether the menu of a title of the menu bar is open, after the window drew
// what the last input did.
bool menuOpen(QQuickWindow *window, QQuickItem *title)
{
    for (int frame = 0; frame < 2; ++frame) {
        if (const testing::AssertionResult drawn = waitForFrame(window); !drawn) {
            ADD_FAILURE() << drawn.message();
            return false;
        }
    }
    auto *menu = title->property("menu").value<QObject *>();
    return menu && menu->property("visible").toBool();
}

TEST_F(WindowKeys, AMenuClosedWithEscapeLetsGoOfItsTitleAndOpensAgainOnTheNextClick)
{
    ShellRig rig;
    std::unique_ptr<MainWindowHost> host;
    ASSERT_NO_FATAL_FAILURE(openMainWindow(rig, host));
    QQuickItem *presentation = titles[1];

    click(presentation);
    ASSERT_TRUE(waitFor([&] { return menuOpen(window, presentation); }));
    press("Escape");
    EXPECT_FALSE(menuOpen(window, presentation));
    // The pointer moves on to the page: the title goes back to plain.
    clickAt(window->mapToGlobal(QPoint(window->width() / 2, window->height() - 40)));
    EXPECT_FALSE(menuOpen(window, presentation));
    EXPECT_FALSE(presentation->property("highlighted").toBool()) << "the title stays lit";
    click(presentation);
    EXPECT_TRUE(menuOpen(window, presentation)) << "the click after Escape does not open the menu";
    press("Escape");
}

void pointAt(QPoint point)
{
    // xdotool waits for a motion that never comes when the pointer is there.
    if (QCursor::pos() == point)
        return;
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                              QString::number(point.x()), QString::number(point.y())}),
              0);
}

// A click in the middle of the item, the pointer moved there only if it is
// not there yet.
void clickOn(QQuickItem *item)
{
    pointAt(item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}), 0);
}

// Whether the title shows lit, as drawn after the last input: its face
// beside the text has another colour than the bare end of the menu bar.
bool lit(QQuickWindow *window, QQuickItem *title)
{
    waitForFrame(window);
    waitForFrame(window);
    const QImage drawn = window->grabWindow();
    const QPoint face = title->mapToScene(QPointF(2, title->height() / 2)).toPoint();
    const QPoint bare(drawn.width() - 4, face.y());
    return drawn.pixel(face) != drawn.pixel(bare);
}

TEST_F(WindowKeys, AMenuTitleIsLitWhileItsMenuIsOpenOrThePointerIsOnItAndNoLonger)
{
    ShellRig rig;
    std::unique_ptr<MainWindowHost> host;
    ASSERT_NO_FATAL_FAILURE(openMainWindow(rig, host));
    const auto global = [this](QPointF scene) { return window->mapToGlobal(scene.toPoint()); };
    const QPoint page = global(QPointF(window->width() / 2, window->height() - 40));

    const struct
    {
        const char *what;
        std::function<void(QQuickItem *title)> close;
    } closings[] = {
        {"Escape with the pointer on the menu",
         [&](QQuickItem *title) {
             pointAt(global(title->mapToScene(QPointF(title->width() / 2, title->height() + 12))));
             press("Escape");
         }},
        {"a click on the page", [&](QQuickItem *) { clickAt(page); }},
        {"Escape, then the pointer moves from the title to the page",
         [&](QQuickItem *title) {
             press("Escape");
             EXPECT_TRUE(lit(window, title)) << "with the pointer on it";
             pointAt(page);
         }},
    };
    for (QQuickItem *title : titles) {
        const std::string name = title->property("text").toString().toStdString();
        for (const auto &closing : closings) {
            pointAt(page);
            ASSERT_FALSE(lit(window, title)) << name << ", " << closing.what << ": lit before";
            clickOn(title);
            ASSERT_TRUE(waitUntil([&] { return menuOpen(window, title); }))
                << name << ", " << closing.what << ": the menu did not open";
            EXPECT_TRUE(lit(window, title)) << name << ", " << closing.what << ": unlit while open";
            closing.close(title);
            EXPECT_FALSE(menuOpen(window, title)) << name << ", " << closing.what;
            EXPECT_FALSE(lit(window, title)) << name << ", " << closing.what << ": the title stays lit";
        }
    }
}

TEST_F(WindowKeys, ReturnAndEnterRunTheMenuItemTheArrowKeysReachOnce)
{
    ShellRig rig;
    std::unique_ptr<MainWindowHost> host;
    ASSERT_NO_FATAL_FAILURE(openMainWindow(rig, host));
    QQuickItem *presentation = titles[1];

    for (const char *key : {"KP_Enter", "Return"}) {
        rig.show(QStringLiteral("home"));
        clickOn(presentation);
        ASSERT_TRUE(waitUntil([&] { return menuOpen(window, presentation); })) << key;
        QQuickItem *item = nullptr;
        for (int down = 0; down < 8 && !item; ++down) {
            press("Down");
            waitForFrame(window);
            QQuickItem *focused = window->activeFocusItem();
            if (focused && focused->property("text").toString() == QLatin1String("Gesture Cheat Sheet"))
                item = focused;
        }
        ASSERT_TRUE(item) << key << ": the arrow keys do not reach the item";
        QSignalSpy runs(item, SIGNAL(triggered()));
        press(key);
        EXPECT_FALSE(menuOpen(window, presentation)) << key;
        EXPECT_EQ(runs.count(), 1) << key;
        EXPECT_EQ(rig.model().property("page").toString(), QStringLiteral("gestures")) << key;
    }
}

TEST_F(WindowKeys, EscapeClosesTheTrayPanel)
{
    ShellRig rig;
    QQmlComponent component(&rig.engine(), QUrl(QStringLiteral("qrc:/Korvani/Shell/TrayPanel.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto *panel = qobject_cast<QQuickWindow *>(made.get());
    ASSERT_TRUE(panel) << component.errorString().toStdString();
    panel->show();
    panel->requestActivate();
    ASSERT_TRUE(waitFor([&] { return panel->isActive(); }));
    ASSERT_TRUE(waitForFrame(panel));
    press("Escape");
    // Hidden, or still shown after it drew twice more.
    int frames = 0;
    QObject scope;
    QObject::connect(panel, &QQuickWindow::frameSwapped, &scope, [&] { ++frames; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] {
        if (panel->isVisible() && frames < 2)
            panel->update();
        return !panel->isVisible() || frames >= 2;
    }));
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
