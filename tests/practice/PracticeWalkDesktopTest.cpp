#include "core/AppModel.h"
#include "core/model/ModelRig.h"
#include "design/Fonts.h"
#include "platform/x11/DesktopSupport.h"
#include "practice/PracticeModel.h"
#include "practice/support/PosePlayer.h"

#include "QuickItems.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Korvani_CorePlugin)
Q_IMPORT_QML_PLUGIN(Korvani_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)
Q_IMPORT_QML_PLUGIN(Korvani_PracticePlugin)

namespace {

// The Practice Zone page in a window of its own on the X display, on an
// application model built from fakes. A recorded practice run goes through a
// real engine.js, as the tracker would send it, into the application model;
// the test presses the page's own buttons with the mouse.
class PracticeWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!DesktopSupport::hasDisplay())
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(player.ready());
        Fonts::registerAll();
        AppModel::setShared(rig.model.get());
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Korvani/Practice/PracticeView.qml")));
        page = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(page) << component.errorString().toStdString();
        window.resize(927, 780);
        page->setParentItem(window.contentItem());
        page->setSize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pm = qvariant_cast<PracticeModel *>(page->property("pm"));
        ASSERT_TRUE(pm);
        // What the tracker does when the gate opens or the tab changes: a
        // fresh practice state.
        QObject::connect(pm, &PracticeModel::greetedChanged, [this] {
            if (pm->greeted())
                player.engine().reset(EngineInstance::practice);
        });
        QObject::connect(rig.model.get(), &AppModel::practiceTabChanged,
                         [this] { player.engine().reset(EngineInstance::practice); });
    }

    void TearDown() override
    {
        delete page;
        AppModel::setShared(nullptr);
    }

    QStringList play(const char *phase)
    {
        const QStringList events = player.play(phase, [this](const TrackerFrame &frame) {
            rig.model->handleFrame(frame);
            rig.pump();
        });
        QCoreApplication::processEvents();
        return events;
    }

    QQuickItem *item(const QString &name) const { return QuickItems::find(page, name); }

    // A real mouse click in the middle of a control.
    void click(const char *name)
    {
        QQuickItem *control = item(QString::fromLatin1(name));
        ASSERT_TRUE(control && control->isVisible()) << name;
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        QCoreApplication::processEvents();
    }

    bool shown(const char *name) const
    {
        QQuickItem *found = item(QString::fromLatin1(name));
        return found && found->isVisible();
    }
    QString text(const char *name) const { return item(QString::fromLatin1(name))->property("text").toString(); }

    // The step the stage shows: none (0) under the hello gate, none on the
    // finish, else the course's slide.
    int stageShows() const
    {
        const bool gate = item(QStringLiteral("helloGate"))->property("shownOpacity").toDouble() > 0;
        const int slide = int(pm->tut().slide);
        return gate || slide > 6 ? 0 : slide;
    }
    // The steps the rail highlights and the strip lifts; 0 for none.
    std::pair<int, int> marked() const
    {
        int row = 0, flag = 0;
        for (int n = 1; n <= 7; ++n) {
            QQuickItem *r = item(QStringLiteral("row%1").arg(n));
            if (r && r->property("highlighted").toBool())
                row = row ? -1 : n;
            if (n < 7 && item(QStringLiteral("flag%1").arg(n))->parentItem()->property("current").toBool())
                flag = flag ? -1 : n;
        }
        return {row, flag};
    }

    ModelRig rig;
    PosePlayer player{rig.time};
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *page = nullptr;
    PracticeModel *pm = nullptr;
};

TEST_F(PracticeWalk, theCourseIsWalkedToTheFinishAndLeftThroughThePagesControls)
{
    EXPECT_TRUE(rig.model->practicing()) << "the page attached on appearing";
    EXPECT_EQ(pm->tab(), PracticeTab::course);
    EXPECT_EQ(text("restartOrSkip"), QStringLiteral("Skip"));

    for (const char *phase : {"away", "hello", "wrongWay", "next", "laser", "spotlight", "blackout", "back",
                              "gesturesOff", "gesturesOn"}) {
        play(phase);
        EXPECT_EQ(marked(), std::make_pair(stageShows(), stageShows())) << "after " << phase;
    }
    EXPECT_EQ(pm->tut().slide, 7);
    EXPECT_TRUE(pm->finished());
    EXPECT_TRUE(shown("finishButtons"));
    EXPECT_EQ(text("restartOrSkip"), QStringLiteral("Restart"));

    click("restartOrSkip");
    EXPECT_FALSE(pm->finished());
    EXPECT_FALSE(pm->greeted());
    EXPECT_EQ(pm->tut().slide, 1);
    EXPECT_FALSE(shown("finishButtons"));

    click("restartOrSkip"); // Skip
    EXPECT_TRUE(pm->finished());
    EXPECT_TRUE(shown("finishButtons"));

    click("tab_sandbox");
    EXPECT_EQ(rig.model->practiceTab(), PracticeTab::sandbox);
    EXPECT_EQ(pm->tab(), PracticeTab::sandbox);
    EXPECT_FALSE(shown("restartOrSkip"));
    EXPECT_FALSE(shown("finishButtons"));
    play("hello");
    EXPECT_EQ(play("next"), QStringList{QStringLiteral("SWIPE_RIGHT")});
    EXPECT_EQ(pm->sandboxSlide(), 1);
    EXPECT_EQ(text("sandboxPosition"), QStringLiteral("Slide 2 / 4"));

    click("tab_sandbox"); // the tab already shown: nothing starts over
    EXPECT_EQ(pm->sandboxSlide(), 1);

    click("tab_check");
    EXPECT_EQ(pm->tab(), PracticeTab::check);
    click("tab_course");
    EXPECT_EQ(pm->tab(), PracticeTab::course);
    EXPECT_TRUE(pm->finished()) << "the skip holds across tabs";
    EXPECT_EQ(text("restartOrSkip"), QStringLiteral("Restart"));

    click("startPresenting");
    EXPECT_FALSE(rig.model->practicing());
    EXPECT_FALSE(bool(rig.model->practiceSink));
    EXPECT_EQ(rig.model->page(), Page::home);
    EXPECT_EQ(rig.model->running(), !rig.model->message().has_value())
        << "presenting started, or start() said why not";
}

// Minimised by the window manager, as its button does it, the page is not
// seen: the camera stops, and starts again when the window is restored.
TEST_F(PracticeWalk, theCameraRunsOnlyWhileTheWindowIsNotMinimised)
{
    if (const std::optional<std::string> missing = DesktopSupport::desktopMissing())
        GTEST_SKIP() << *missing;
    const QString id = QString::number(window.winId());
    const auto cameraOn = [this](bool on) {
        return DesktopSupport::waitUntil(
            [&] {
                rig.pump();
                return rig.model->cameraOn() == on;
            });
    };
    ASSERT_TRUE(cameraOn(true));

    DesktopSupport::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), id});
    EXPECT_TRUE(cameraOn(false)) << "the window is " << int(window.visibility());
    EXPECT_FALSE(rig.model->practicing());

    DesktopSupport::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    EXPECT_TRUE(cameraOn(true)) << "the window is " << int(window.visibility());
    EXPECT_TRUE(rig.model->practicing());
}

} // namespace
