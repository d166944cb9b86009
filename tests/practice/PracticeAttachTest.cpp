#include "practice/PracticeModel.h"

#include "core/model/ModelRig.h"
#include "practice/support/Outputs.h"

#include <gtest/gtest.h>

namespace {

// Practice Zone pages on an application model built from fakes.
class PracticeAttachTest : public testing::Test
{
protected:
    std::unique_ptr<PracticeModel> page()
    {
        PracticeModel::Parts parts;
        parts.timers = &rig.time;
        parts.wallMs = [this] { return rig.time.nowMs(); };
        return std::make_unique<PracticeModel>(std::move(parts));
    }

    void frame(const EngineOutput &out)
    {
        rig.model->handleFrame(TrackerFrame{std::vector<Pt>(21, Pt{0.5, 0.5}), std::nullopt, out, rig.time.nowMs()});
    }

    ModelRig rig;
};

TEST_F(PracticeAttachTest, attachInstallsTheReceiverAndBeginsPractice)
{
    auto pm = page();
    pm->attach(rig.model.get(), QStringLiteral("sandbox"));
    rig.pump();
    EXPECT_TRUE(rig.model->practicing());
    EXPECT_TRUE(bool(rig.model->practiceSink));
    EXPECT_EQ(pm->tab(), PracticeTab::sandbox);

    frame(output("point", {"SWIPE_RIGHT"}));
    EXPECT_EQ(pm->sandboxSlide(), 1);

    pm->detach();
    EXPECT_FALSE(rig.model->practicing());
    EXPECT_FALSE(bool(rig.model->practiceSink));
    // Frames no longer reach the model; the pointer motion is at rest.
    frame(output("point", {"SWIPE_RIGHT"}));
    EXPECT_EQ(pm->sandboxSlide(), 1);
    EXPECT_FALSE(pm->live()->physics().busy());
    pm->detach(); // a second detach is harmless
    EXPECT_FALSE(rig.model->practicing());
}

TEST_F(PracticeAttachTest, anEarlierPageLeavingKeepsTheLaterPagesFramesAndCamera)
{
    // The third onboarding step, then the practice page, overlap a moment.
    auto onboarding = page();
    auto practice = page();
    onboarding->attach(rig.model.get(), PracticeTab::course);
    practice->attach(rig.model.get(), PracticeTab::sandbox);
    onboarding->detach();
    rig.pump();
    EXPECT_TRUE(rig.model->practicing());
    frame(output("point", {"SWIPE_RIGHT"}));
    EXPECT_EQ(practice->sandboxSlide(), 1);

    practice->detach();
    EXPECT_FALSE(rig.model->practicing());
    EXPECT_FALSE(bool(rig.model->practiceSink));
}

TEST_F(PracticeAttachTest, aClosedPageIsNotKeptAliveByItsReceiver)
{
    auto pm = page();
    pm->attach(rig.model.get(), PracticeTab::course);
    pm.reset();
    frame(output("open"));  // reaches a receiver whose model is gone
    SUCCEED();
}

TEST_F(PracticeAttachTest, theCourseReadsTheApplicationModelsLight)
{
    auto pm = page();
    pm->attach(rig.model.get(), PracticeTab::course);
    TrackerStatus status;
    status.light = QStringLiteral("flat"); // a class without advice here
    rig.model->handleStatus(status);
    frame(output("open"));
    EXPECT_TRUE(pm->helloFound());
    EXPECT_EQ(pm->helloSub(), QString());
}

} // namespace
