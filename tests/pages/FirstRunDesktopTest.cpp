// The first start as a person meets it, on a real X display with a window
// manager: from empty records, pointer clicks (xdotool) through consent, the
// camera, the key step and a first practice fed with a recorded hand, then
// Home; closed and started again, the flow stays away and the consent stands.

#include "platform/x11/DesktopSupport.h"
#include "shell/support/ShellRig.h"

#include "practice/PracticeModel.h"
#include "practice/support/PosePlayer.h"
#include "shell/KorvaniApp.h"
#include "shell/MainWindowHost.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

using namespace DesktopSupport;

namespace {

// Runs the event loop until the condition holds; a timer wakes it now and
// then for conditions that change without an event here.
void waitFor(const std::function<bool()> &condition)
{
    QTimer wake;
    wake.start(20);
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QQuickItem *find(QQuickWindow *window, const char *name)
{
    return window ? ShellRig::findIn(window->contentItem(), QLatin1String(name)) : nullptr;
}

// Waits until the item is laid out on the shown window and drawn.
QQuickItem *waitForItem(QQuickWindow *window, const char *name)
{
    QQuickItem *item = nullptr;
    waitFor([&] {
        item = find(window, name);
        return window->isExposed() && item && item->isVisible() && item->width() > 0;
    });
    bool drawn = false;
    const QMetaObject::Connection connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; }, Qt::QueuedConnection);
    window->update();
    waitFor([&] { return drawn; });
    QObject::disconnect(connection);
    return item;
}

// A pointer click in the middle of an item.
void click(QQuickItem *item)
{
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
    ASSERT_EQ(run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(qRound(centre.x())),
                   QString::number(qRound(centre.y())), QStringLiteral("click"), QStringLiteral("1")}),
              0);
}

class FirstRunDesktop : public DesktopTest
{
};

TEST_F(FirstRunDesktop, FromEmptyRecordsThroughTheFlowToHomeAndNotAgain)
{
    ModelRig::Options empty;
    empty.storedConsent = false;
    ShellRig rig(empty);
    ASSERT_FALSE(rig.model().hasConsent());
    PosePlayer player(rig.rig().time);
    ASSERT_TRUE(player.ready());

    {
        bool ended = false;
        KorvaniApp app(rig.engine(), rig.model(), {false, [&] { ended = true; }});
        app.launch();
        QQuickWindow *window = app.windows().window();
        ASSERT_TRUE(window);
        EXPECT_FALSE(find(window, "nav-home") && find(window, "nav-home")->isVisible());

        click(waitForItem(window, "turnOnCamera"));
        waitFor([&] { return rig.model().hasConsent(); });
        EXPECT_TRUE(Store::consent().has_value());

        click(waitForItem(window, "continueToPractice"));
        QQuickItem *practice = waitForItem(window, "onboardingPractice");
        waitFor([&] { return rig.model().practicing(); });
        auto *pm = qvariant_cast<PracticeModel *>(practice->property("pm"));
        ASSERT_TRUE(pm);
        EXPECT_EQ(pm->tab(), PracticeTab::course);
        for (const char *phase : {"hello", "next"}) {
            player.play(phase, [&](const TrackerFrame &frame) {
                rig.model().handleFrame(frame);
                rig.settle();
            });
        }
        EXPECT_TRUE(pm->greeted());
        EXPECT_GE(pm->tut().slide, 2);

        click(waitForItem(window, "finishSetup"));
        waitFor([&] { return !rig.model().inOnboarding(); });
        waitForItem(window, "homePage");
        EXPECT_EQ(rig.model().property("page").toString(), "home");
        EXPECT_FALSE(rig.model().practicing());

        // Quit: with no tray, closing the window ends the program.
        waitFor([&] { return window->isActive(); });
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}), 0);
        waitFor([&] { return ended; });
    }

    const QString given = Store::consent()->at;
    rig.relaunch();
    EXPECT_TRUE(rig.model().hasConsent());
    EXPECT_FALSE(rig.model().inOnboarding());
    // A new start has a QML engine of its own, holding the new model.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    KorvaniApp again(engine, rig.model(), {false, [] {}});
    again.launch();
    QQuickWindow *window = again.windows().window();
    waitForItem(window, "nav-home");
    EXPECT_FALSE(find(window, "onboardingView"));
    EXPECT_EQ(Store::consent()->at, given);
}

} // namespace
