// RandR monitors that any X client adds and removes by name (xrandr
// --setmonitor), with markup in their names, in the display lists of the
// real window: Settings' drop-down list opened by a click and Home's display
// chip, both while they are shown. A chosen monitor that goes and comes back.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/Monitor.h"
#include "shell/support/ShellRig.h"
#include "shell/support/WindowDriving.h"

#include "core/store/Store.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

using namespace DesktopSupport;
using namespace WindowDriving;

namespace {

class DisplayListDesktop : public DesktopTest
{
};

QStringList titles(QQuickItem *list, const char *property)
{
    QStringList found;
    for (const QVariant &choice : list->property(property).toList())
        found << choice.toMap().value(QStringLiteral("title")).toString();
    return found;
}

// Each text under `item` that holds `needle`, with whether it reads plain text.
void textsHolding(QQuickItem *item, const QString &needle, std::vector<bool> &plain)
{
    if (item->inherits("QQuickText") && item->property("text").toString().contains(needle))
        plain.push_back(item->property("textFormat").toInt() == 0);
    for (QQuickItem *child : item->childItems())
        textsHolding(child, needle, plain);
}

TEST_F(DisplayListDesktop, MonitorsNamedWithMarkupComeAndGoInTheShownLists)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        GTEST_SKIP() << "xrandr is missing: desktop test skipped";
    const QString image = QStringLiteral("<img src=x>");
    const QString styled =
        QStringLiteral("<b>bold</b> <font color=\"red\" size=\"7\">big</font> <a href=\"https://example.com\">link</a>");
    // A list cuts a name this long; its start is enough to find it.
    const QString styledStart = styled.left(30);

    ShellRig rig;
    rig.show(QStringLiteral("settings"));
    KorvaniApp app(rig.engine(), rig.model(), {false, [] {}});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);
    QQuickItem *picker = waitForItem(window, QStringLiteral("displayPicker"));
    const int alone = int(titles(picker, "choices").size());

    Monitor first(image, QStringLiteral("800/200x1000/265+0+0"));
    Monitor second(styled, QStringLiteral("1120/300x1080/286+800+0"));
    ASSERT_TRUE(first.added() && second.added());
    const auto listsBoth = [&](QQuickItem *list, const char *property) {
        const QStringList shown = titles(list, property);
        return shown.filter(image).size() == 1 && shown.filter(styledStart).size() == 1;
    };
    ASSERT_TRUE(waitFor([&] { return listsBoth(picker, "choices"); }));

    // Opened, the list shows both names as the characters they are.
    auto *popup = picker->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    auto *rows = popup->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(rows);
    for (const QString &name : {image, styledStart}) {
        std::vector<bool> plain;
        ASSERT_TRUE(waitFor([&] {
            plain.clear();
            textsHolding(rows, name, plain);
            return !plain.empty();
        }));
        EXPECT_EQ(plain, std::vector<bool>{true}) << name.toStdString();
    }
    ASSERT_TRUE(waitForFrame(window));
    QMetaObject::invokeMethod(popup, "close");

    // Home's display chip lists them too, and drops them when they go.
    rig.show(QStringLiteral("home"));
    QQuickItem *chip = waitForItem(window, QStringLiteral("displayChip"));
    EXPECT_TRUE(listsBoth(chip, "items"));
    first.remove();
    second.remove();
    ASSERT_TRUE(waitFor([&] { return titles(chip, "items").filter(image).isEmpty() && titles(chip, "items").filter(styledStart).isEmpty(); }));
    rig.show(QStringLiteral("settings"));
    picker = waitForItem(window, QStringLiteral("displayPicker"));
    EXPECT_EQ(titles(picker, "choices").size(), alone);
}

// Runs the event loop until `done` holds; false when it still does not after
// 10 s.
template<typename Condition>
bool holdsWithin(Condition done)
{
    QTimer wake;
    wake.start(20);
    const QDeadlineTimer limit(10000);
    while (!done() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// While the chosen monitor is gone the overlay goes where the automatic
// choice puts it: Home's chip says so, both menus tick "auto", and the
// choice stays stored, so the monitor is used again when it comes back.
TEST_F(DisplayListDesktop, AChosenMonitorThatGoesReadsAsAutomaticUntilItComesBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        GTEST_SKIP() << "xrandr is missing: desktop test skipped";
    ShellRig rig;
    rig.show(QStringLiteral("settings"));
    KorvaniApp app(rig.engine(), rig.model(), {false, [] {}});
    app.launch();
    QQuickWindow *window = app.windows().window();
    ASSERT_TRUE(window);
    QQuickItem *picker = waitForItem(window, QStringLiteral("displayPicker"));

    const QString name = QStringLiteral("Projector");
    const QString geometry = QStringLiteral("800/200x600/150+0+0");
    auto projector = std::make_unique<Monitor>(name, geometry);
    ASSERT_TRUE(projector->added());
    QString chosen;
    ASSERT_TRUE(holdsWithin([&] {
        for (const QVariant &choice : picker->property("choices").toList())
            if (choice.toMap().value(QStringLiteral("title")).toString().contains(name))
                chosen = choice.toMap().value(QStringLiteral("value")).toString();
        return !chosen.isEmpty();
    })) << "the monitor never showed in Settings' list";
    QMetaObject::invokeMethod(picker, "chosen", Q_ARG(QString, chosen));
    ASSERT_EQ(Store::settings().display, chosen);

    // What a page shows of the choice (Home: the chip's title, the monitor's
    // name standing for a title that holds it, and the value its menu ticks;
    // Settings: the picker's value), then what is stored.
    const auto reads = [&](const QString &page) {
        QQuickItem *chip = find(window, QStringLiteral("displayChip"));
        QQuickItem *list = find(window, QStringLiteral("displayPicker"));
        QString shown;
        if (page == QLatin1String("home") && chip) {
            const QString title = chip->property("title").toString();
            shown = (title.contains(name) ? name : title) + u' ' + chip->property("current").toString();
        } else if (list) {
            shown = list->property("currentValue").toString();
        }
        return page + u':' + u' ' + shown + QStringLiteral(", stored ") + Store::settings().display;
    };
    const auto expectReads = [&](const QString &chip, const QString &ticked, const char *when) {
        for (const QString page : {QStringLiteral("home"), QStringLiteral("settings")}) {
            rig.show(page);
            const QString expected = page + u':' + u' '
                + (page == QLatin1String("home") ? chip + u' ' + ticked : ticked) + QStringLiteral(", stored ")
                + chosen;
            EXPECT_TRUE(holdsWithin([&] { return reads(page) == expected; }))
                << when << ": never read \"" << expected.toStdString() << "\", but \"" << reads(page).toStdString()
                << '"';
        }
    };
    expectReads(name, chosen, "chosen");
    projector.reset();
    expectReads(QStringLiteral("Auto display"), QStringLiteral("auto"), "the monitor gone");
    projector = std::make_unique<Monitor>(name, geometry);
    ASSERT_TRUE(projector->added());
    expectReads(name, chosen, "the monitor back");
}

} // namespace
