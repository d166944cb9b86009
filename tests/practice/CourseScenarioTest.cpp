#include "core/store/Store.h"
#include "practice/CoachRules.h"
#include "practice/CourseRules.h"
#include "practice/HandDistance.h"
#include "practice/PracticeModel.h"
#include "tracking/GestureEngine.h"

#include "practice/support/PosePlayer.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One practice run: the recorded poses go through the practice state of a
// real engine.js (the tracker's engine) into the model's frame receiver, which
// steps the course of a second real engine.js (the shared one), all on a fake
// clock at the recording's frame rate.
class CourseScenario : public testing::Test
{
protected:
    void SetUp() override
    {
        Store::useFolderForTesting(dir.filePath(QStringLiteral("store")));
        sharedEngine = GestureEngine::create();
        ASSERT_TRUE(player.ready() && sharedEngine);

        PracticeModel::Parts parts;
        parts.courseEngine = sharedEngine.get();
        parts.lightAdvice = sharedEngine->lightAdvice();
        parts.timers = &clock;
        parts.wallMs = [this] { return clock.nowMs(); };
        model = std::make_unique<PracticeModel>(std::move(parts));
        model->switchTab(PracticeTab::course);
        QObject::connect(model.get(), &PracticeModel::coachChanged, [this] { coachLines << model->coach(); });
        QObject::connect(model.get(), &PracticeModel::greetedChanged, [this] {
            // What the application model does when the gate opens.
            if (model->greeted())
                player.engine().reset(EngineInstance::practice);
        });
    }

    void TearDown() override { Store::useFolderForTesting({}); }

    // Plays one phase into the model; gives the engine events it produced.
    QStringList play(const char *name)
    {
        return player.play(name, [this](const TrackerFrame &frame) {
            model->takeFrame(frame);
            maxHold = std::max(maxHold, model->live()->hold());
            if (model->courseTime() && !doneAt)
                doneAt = frame.time;
            if (model->greeted() && !startAt)
                startAt = frame.time;
        });
    }

    int64_t slide() const { return model->tut().slide; }

    QTemporaryDir dir;
    FakeTime clock{50'000};
    PosePlayer player{clock};
    std::unique_ptr<GestureEngine> sharedEngine;
    std::unique_ptr<PracticeModel> model;
    QStringList coachLines;
    double maxHold = 0;
    std::optional<double> startAt; // the frame that opened the gate
    std::optional<double> doneAt;
};

TEST_F(CourseScenario, aRecordedRunGoesFromTheGateToTheFinish)
{
    play("away");
    EXPECT_FALSE(model->helloFound());
    EXPECT_EQ(model->helloSub(), CourseRules::gateNoHandLine());

    play("hello");
    EXPECT_TRUE(model->greeted());
    EXPECT_EQ(slide(), 1);

    // Pointing the wrong way brings the wrong-way line, which holds through
    // the open hand that follows; the right swipe clears it and moves on.
    EXPECT_EQ(play("wrongWay"), QStringList{QStringLiteral("SWIPE_LEFT")});
    EXPECT_EQ(model->coach(), CoachRules::wrongWayLine());
    EXPECT_EQ(play("next"), QStringList{QStringLiteral("SWIPE_RIGHT")});
    EXPECT_EQ(coachLines.mid(0, 2), (QStringList{CoachRules::wrongWayLine(), QString()}));
    EXPECT_EQ(slide(), 2);
    EXPECT_EQ(model->confetti(), 1);

    play("laser");
    EXPECT_EQ(model->course().targetsHit, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(model->course().doneFlags, (std::set<int>{1}));
    EXPECT_EQ(slide(), 3);

    play("spotlight");
    EXPECT_EQ(model->course().doneFlags, (std::set<int>{1, 2}));
    EXPECT_EQ(slide(), 4);

    EXPECT_EQ(play("blackout"), (QStringList{QStringLiteral("BLANK_TOGGLE"), QStringLiteral("BLANK_TOGGLE")}));
    EXPECT_EQ(model->course().doneFlags, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(maxHold, 1);
    EXPECT_EQ(model->live()->hold(), 0);
    EXPECT_EQ(slide(), 5);

    EXPECT_EQ(play("back"), QStringList{QStringLiteral("SWIPE_LEFT")});
    EXPECT_EQ(slide(), 6);

    // Gestures off on step 6 is the task, not something to coach.
    EXPECT_EQ(play("gesturesOff"), QStringList{QStringLiteral("GESTURES_OFF")});
    EXPECT_FALSE(model->live()->enabled());
    EXPECT_FALSE(coachLines.contains(CoachRules::gesturesOffLine()));
    EXPECT_FALSE(model->finished());
    EXPECT_FALSE(Store::practiceDone());

    EXPECT_EQ(play("gesturesOn"), QStringList{QStringLiteral("GESTURES_ON")});
    EXPECT_EQ(slide(), 7);
    EXPECT_TRUE(model->tut().done);
    EXPECT_TRUE(model->finished());
    EXPECT_EQ(model->confetti(), 7) << "six finished steps and the finish";
    ASSERT_TRUE(startAt && doneAt);
    // The clock starts on the first frame after the gate.
    EXPECT_EQ(model->courseTime(), CourseRules::finishText(*doneAt - (*startAt + player.frameMs())));
    EXPECT_TRUE(Store::practiceDone());
    EXPECT_EQ(coachLines.count(CoachRules::wrongWayLine()), 1);

    // After the finish the coach still runs: a hand far away brings the
    // distance advice, which goes 2.5 s after its last confirmation once the
    // hand is gone. The finish text stays.
    const std::optional<QString> finish = model->courseTime();
    play("far");
    EXPECT_EQ(model->distance(), QStringLiteral("Too far"));
    EXPECT_EQ(model->coach(), HandDistance::of(0.01, true).advice);
    play("gone");
    EXPECT_EQ(model->distance(), HandDistance::unknownLabel());
    EXPECT_EQ(model->coach(), QString());
    EXPECT_EQ(model->courseTime(), finish);
}

} // namespace
