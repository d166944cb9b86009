// Escape in the application's own windows, pressed on a real X display with a
// window manager: it closes what is open and leaves nothing half open.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "shell/MainWindowHost.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <vector>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

class WindowKeys : public DesktopTest
{
};

void collect(QQuickItem *item, const char *type, std::vector<QQuickItem *> &found)
{
    if (item->inherits(type))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collect(child, type, found);
}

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
    MainWindowHost host(rig.engine(), QUrl(QStringLiteral("qrc:/Korvani/Shell/MainWindow.qml")));
    ASSERT_TRUE(host.open());
    QQuickWindow *window = host.window();
    waitForItem(window, QStringLiteral("rootView"));
    std::vector<QQuickItem *> titles;
    collect(window->contentItem(), "QQuickMenuBarItem", titles);
    ASSERT_EQ(titles.size(), 2u);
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
