// Korvani presents end to end: LibreOffice Impress shows a slideshow, a
// camera plays frames in which a stand-in detector finds recorded hand poses,
// and the real tracker, engine.js, slide control, key posting, workspace and
// overlay do the rest.

#include "core/AppModel.h"
#include "core/model/DesktopPresenter.h"
#include "core/store/Store.h"
#include "platform/x11/DesktopSupport.h"
#include "support/Slideshow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

#include <chrono>

Q_IMPORT_QML_PLUGIN(Korvani_OverlayPlugin)

using namespace DesktopSupport;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the event loop until the condition holds or the bound has passed.
bool within(std::chrono::milliseconds bound, const std::function<bool()> &condition)
{
    const auto deadline = Clock::now() + bound;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The poses of the engine tests' hand library, by name.
std::optional<QJsonObject> poses()
{
    QProcess node;
    node.start(QStringLiteral(KORVANI_NODE), {QStringLiteral(KORVANI_POSES)});
    if (!node.waitForFinished(60'000) || node.exitCode() != 0)
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(node.readAllStandardOutput());
    return json.isObject() ? std::optional(json.object()) : std::nullopt;
}

QColor screenPixel(QPoint at)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

struct PresentingDesktopTest : DesktopTest
{
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        if (const std::optional<QString> why = Slideshow::unavailable())
            GTEST_SKIP() << why->toStdString();
        const std::optional<QJsonObject> found = poses();
        if (!found)
            GTEST_SKIP() << "node could not give the hand poses";
        for (const char *name : {"open", "right", "left", "up"})
            pose[name] = ReplayDetector::poseOf(found->value(QLatin1String(name)).toArray());
        Store::useFolderForTesting(folder.filePath(QStringLiteral("store")));
        Store::setConsent(Consent::now());
    }

    void TearDown() override { Store::useFolderForTesting({}); }

    std::map<std::string, std::vector<double>> pose;
    QTemporaryDir folder;
};

} // namespace

TEST_F(PresentingDesktopTest, handsMoveTheSlidesShowTheLaserAndTheSessionIsRecorded)
{
    Slideshow show;
    ASSERT_TRUE(show.start()) << show.error().toStdString();
    SystemParts system;
    QUuid recorded;
    {
        Presenter presenter(system, folder.path());
        AppModel &model = *presenter.model;
        presenter.show(pose["open"]);
        ASSERT_TRUE(model.slides().target()) << "no application in front";
        const RunningApp target = *model.slides().target();
        model.start();
        ASSERT_TRUE(model.running()) << model.message().value_or(QString()).toStdString();
        ASSERT_TRUE(within(waitBound, [&] { return model.cameraOn(); })) << "the camera never ran";

        // Pointing to the presenter's right moves to the next slide.
        ASSERT_TRUE(within(waitBound, [&] { return model.live().shape == QStringLiteral("open"); }))
            << model.live().shape.toStdString();
        presenter.show(pose["right"]);
        EXPECT_TRUE(within(waitBound, [&] { return show.slideOnScreen() == 1; }))
            << "slide " << show.slideOnScreen() << ", last event "
            << model.live().lastEvent.value_or(QString()).toStdString();

        // Back to an open hand, then pointing left goes back.
        presenter.show(pose["open"]);
        ASSERT_TRUE(within(waitBound, [&] { return model.live().shape == QStringLiteral("open"); }))
            << model.live().shape.toStdString();
        presenter.show(pose["left"]);
        EXPECT_TRUE(within(waitBound, [&] { return show.slideOnScreen() == 0; }))
            << "slide " << show.slideOnScreen() << ", last event "
            << model.live().lastEvent.value_or(QString()).toStdString();
        EXPECT_EQ(model.live().events, 2);

        // The index finger up shows the laser on the overlay.
        presenter.show(pose["up"]);
        ASSERT_TRUE(within(waitBound, [&] { return model.overlay().state().laser().has_value(); }));
        ASSERT_NE(model.overlay().panel(), nullptr);
        EXPECT_TRUE(model.overlay().panel()->isVisible());
        EXPECT_TRUE(within(waitBound, [&] {
            const auto at = model.overlay().state().physics.laserPos;
            return at && screenPixel(at->toPoint()).lightness() > 240;
        })) << "no laser on the screen";

        presenter.show(std::nullopt);
        model.stop();
        ASSERT_EQ(model.recents().size(), 1u);
        const RecentSession &session = model.recents().front();
        EXPECT_GE(session.gestures, 2);
        // The slideshow application, as the desktop names it.
        EXPECT_EQ(session.bundleID, target.identifier);
        EXPECT_TRUE(session.app.contains(QStringLiteral("office"), Qt::CaseInsensitive))
            << session.app.toStdString();
        recorded = session.id;
    }

    // A model built afresh reads the presentation back.
    Presenter again(system, folder.path());
    ASSERT_EQ(again.model->recents().size(), 1u);
    EXPECT_EQ(again.model->recents().front().id, recorded);
}
