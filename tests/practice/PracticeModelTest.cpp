/*
 * Feeds hand-built tracker frames to a practice model and checks what it publishes: live pointer
 * data, tab state, the course's finish, and the sample deck's slide, chip and fist hold. The
 * fixture gives the model one fake clock for its timers, its wall time and the frames' stamps, so
 * a timeout or a hold moves on only when a test advances it. The store points at a temporary
 * folder while a test runs. One test builds its own model, with a gesture engine and a wall clock
 * far from frame time, to keep the two clocks apart.
 */
#include "core/store/Store.h"
#include "practice/PracticeModel.h"
#include "tracking/GestureEngine.h"

#include "support/FakeTime.h"
#include "practice/support/Outputs.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The 21 points coincide because these tests take the shape from the engine output sent with the
// frame, not from the points.
const std::vector<Pt> aHand(21, Pt{0.5, 0.5});


// A model without an application model or a shared engine, on fake time
// (frame time and wall clock alike).
class PracticeModelTest : public testing::Test
{
protected:
    // The store moves to the temporary folder before the model is built, so nothing the model does
    // with the store reaches the real one.
    PracticeModelTest()
    {
        Store::useFolderForTesting(dir.filePath(QStringLiteral("store")));
        PracticeModel::Parts parts;
        parts.timers = &time;
        parts.wallMs = [this] { return time.nowMs(); };
        model = std::make_unique<PracticeModel>(std::move(parts));
    }
    ~PracticeModelTest() override { Store::useFolderForTesting({}); }

    // The output goes into the third field, the practice output; the second stays empty. Without a
    // hand the points are absent, but the output is still delivered.
    void frame(const EngineOutput &out, bool hand = true)
    {
        model->takeFrame(TrackerFrame{hand ? std::optional(aHand) : std::nullopt, std::nullopt, out, time.nowMs()});
    }

    QTemporaryDir dir;
    // Declared before the model, which holds a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the model.
    FakeTime time{1'000'000};
    std::unique_ptr<PracticeModel> model;
};

TEST_F(PracticeModelTest, theReceiverCopiesThePracticeOutputIntoLive)
{
    PracticeLive &live = *model->live();
    QSignalSpy pointer(&live, &PracticeLive::pointerChanged);
    QSignalSpy shape(&live, &PracticeLive::shapeChanged);

    EngineOutput out = output("point");
    out.cursor = Pt{0.3, 0.4};
    out.spot = Pt{0.5, 0.5};
    out.aim = Aim{1, 1.7, false};
    out.scale = 0.2;
    frame(out);
    EXPECT_EQ(live.points(), aHand);
    EXPECT_FALSE(live.laser().has_value()) << "a cursor counts only with the laser flag";
    EXPECT_EQ(live.spot(), (Pt{0.5, 0.5}));
    EXPECT_EQ(live.shape(), QStringLiteral("point"));
    EXPECT_EQ(model->distance(), QStringLiteral("Good"));
    EXPECT_EQ(live.aimQml().toMap().value(QStringLiteral("progress")).toDouble(), 1.0) << "clamped for the view";
    EXPECT_TRUE(live.aimQml().toMap().value(QStringLiteral("next")).toBool());

    // Only the laser flag changes between the two frames. Both carry the shape "point", so the
    // second one adds a pointer signal but no shape signal.
    out.laser = true;
    frame(out);
    EXPECT_EQ(live.laser(), (Pt{0.3, 0.4}));
    // The pointer follows every frame; the shape signals only on a change.
    EXPECT_EQ(pointer.count(), 2);
    EXPECT_EQ(shape.count(), 1);

    // A frame without practice output changes nothing, not even the points.
    model->takeFrame(TrackerFrame{std::nullopt, output("open"), std::nullopt, time.nowMs()});
    EXPECT_EQ(live.points(), aHand);
    EXPECT_EQ(pointer.count(), 2);

    // No hand: no points and no distance.
    frame(output("none"), false);
    EXPECT_FALSE(live.points().has_value());
    EXPECT_EQ(model->distance(), QStringLiteral("\u2013"));
}

TEST_F(PracticeModelTest, switchingTabsResetsWhatEachTabNeeds)
{
    // Two right swipes in one frame take the deck from slide 0 to 2. Leaving the tab keeps that
    // state; coming back to it sets slide 0 and lifts the blank.
    model->switchTab(PracticeTab::sandbox);
    frame(output("point", {"SWIPE_RIGHT", "SWIPE_RIGHT", "BLANK_TOGGLE"}));
    ASSERT_EQ(model->sandboxSlide(), 2);
    ASSERT_TRUE(model->blank());

    model->switchTab(PracticeTab::check);
    frame(output("point", {"SWIPE_RIGHT"}));
    EXPECT_EQ(model->sandboxSlide(), 2) << "the camera check runs no tab logic";
    model->switchTab(PracticeTab::sandbox);
    EXPECT_EQ(model->sandboxSlide(), 0);
    EXPECT_FALSE(model->blank());

    // The course stays as it was on the check tab and restarts on its own.
    model->switchTab(PracticeTab::course);
    // The clock stands still during these frames, so the greeting here comes from the twelve
    // frames themselves and not from time passing.
    for (int i = 0; i < 12; ++i)
        frame(output("open"));
    ASSERT_TRUE(model->greeted());
    model->switchTab(PracticeTab::check);
    EXPECT_TRUE(model->greeted());
    // An unknown tab name is ignored and the check tab stays. A known name acts like the enum
    // value and restarts the unfinished course.
    model->switchTab(QStringLiteral("nonsense"));
    EXPECT_EQ(model->tab(), PracticeTab::check);
    model->switchTab(QStringLiteral("course"));
    EXPECT_FALSE(model->greeted());

    model->live()->physics().step(1, QPointF(10, 10), std::nullopt, false);
    model->switchTab(PracticeTab::check);
    EXPECT_FALSE(model->live()->physics().busy());
}

TEST_F(PracticeModelTest, skipFinishesWithoutATimeOrTheStoredFlag)
{
    QSignalSpy finished(model.get(), &PracticeModel::finishedChanged);
    QSignalSpy tut(model.get(), &PracticeModel::tutChanged);
    model->skip();
    EXPECT_TRUE(model->finished());
    EXPECT_EQ(model->tut().slide, 7) << "the finish slide shows";
    EXPECT_EQ(tut.count(), 1);
    EXPECT_TRUE(model->greeted());
    EXPECT_FALSE(model->courseTime().has_value());
    EXPECT_FALSE(Store::practiceDone());

    // Going to another tab and back keeps it; only Restart starts over.
    for (const PracticeTab tab : {PracticeTab::sandbox, PracticeTab::course, PracticeTab::check, PracticeTab::course}) {
        // The course is entered twice here, from the sandbox and from the check tab. An unfinished
        // course would restart at that point.
        model->switchTab(tab);
        EXPECT_TRUE(model->finished());
        EXPECT_EQ(model->tut().slide, 7);
    }
    model->restartCourse();
    EXPECT_FALSE(model->finished());
    // One signal from skipping and one from restarting; the four tab switches between them add
    // none.
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(PracticeModelTest, theSampleDeckChipGoes450MsAfterTheLatestSwipe)
{
    model->switchTab(PracticeTab::sandbox);
    frame(output("point", {"SWIPE_RIGHT"}));
    ASSERT_TRUE(model->hasNav());
    EXPECT_FALSE(model->navPrevious());
    time.advanceMs(300);
    frame(output("point", {"SWIPE_LEFT"}));
    EXPECT_TRUE(model->navPrevious());
    EXPECT_EQ(model->navId(), 2);
    // The second swipe came at 300 ms, so the chip goes at 750. At 749 the first swipe's 450 ms
    // are long over and the chip must still stand.
    time.advanceMs(449);
    EXPECT_TRUE(model->hasNav()) << "the first swipe's clearing gave way to the second";
    time.advanceMs(1);
    EXPECT_FALSE(model->hasNav());
}

TEST_F(PracticeModelTest, theSampleDeckFistHoldRunsOnTheWallClock)
{
    // The first fist frame starts the hold at 0. After 500 ms it reads 0.5, so a full hold takes
    // 1000 ms, and at 1200 ms it is capped at 1. An open hand clears it, and the next fist counts
    // from 0 again.
    model->switchTab(PracticeTab::sandbox);
    frame(output("fist"));
    time.advanceMs(500);
    frame(output("fist"));
    EXPECT_EQ(model->live()->hold(), 0.5);
    time.advanceMs(700);
    frame(output("fist"));
    EXPECT_EQ(model->live()->hold(), 1);
    frame(output("open"));
    EXPECT_EQ(model->live()->hold(), 0);
    frame(output("fist"));
    EXPECT_EQ(model->live()->hold(), 0);
}

TEST_F(PracticeModelTest, aFistCarriedFromTheCourseIntoTheSampleDeckStartsAfresh)
{
    // The course times a fist in frame time, the sample deck on the wall
    // clock: a start from one clock is never measured on the other.
    const auto engine = GestureEngine::create();
    ASSERT_TRUE(engine);
    PracticeModel::Parts parts;
    parts.courseEngine = engine.get();
    parts.timers = &time;
    // The wall clock runs 1.7e12 ms ahead of frame time. A hold begun in frame time and measured
    // on the wall clock would come out as full at once, where the test expects 0.
    parts.wallMs = [this] { return 1.7e12 + time.nowMs(); };
    PracticeModel pm(std::move(parts));
    pm.switchTab(PracticeTab::course);
    const auto show = [&](const char *shape) {
        time.advanceMs(33);
        pm.takeFrame(TrackerFrame{aHand, std::nullopt, output(shape), time.nowMs()});
    };
    for (int i = 0; i < 12; ++i)
        show("open");
    show("fist");
    show("fist");
    ASSERT_GT(pm.live()->hold(), 0);
    pm.switchTab(PracticeTab::sandbox);
    show("fist");
    EXPECT_EQ(pm.live()->hold(), 0);
}

TEST_F(PracticeModelTest, viewsReadTheirFieldsInQmlForm)
{
    EXPECT_EQ(model->tutQml().value(QStringLiteral("slide")).toInt(), 1);
    EXPECT_EQ(model->targetsQml().size(), 3);
    EXPECT_EQ(model->targetsQml().at(1).toPointF(), QPointF(0.66, 0.58));
    EXPECT_EQ(model->targetsHitQml(), (QVariantList{false, false, false}));
    // An invalid variant reaches QML as undefined, which is how the views tell that there is no
    // value yet.
    EXPECT_FALSE(model->courseTimeQml().isValid());
    EXPECT_EQ(model->sandboxCount(), 4);
    EXPECT_EQ(model->helloSub(), QStringLiteral("Hold up an open hand, about an arm's length from the camera."));
    EXPECT_EQ(model->distance(), QStringLiteral("\u2013"));
    EXPECT_FALSE(model->live()->laserQml().isValid());
    EXPECT_FALSE(model->live()->aimQml().isValid());
}

} // namespace
