/*
 * Runs the start-presenting action from a practice page and checks the state it leaves in the
 * application model. Rail attaches a practice model to a rig of fakes, and each test then calls
 * startPresenting, pumps the rig and reads the outcome. Practice ends and the page turns to home
 * whether or not the presentation can start.
 */
#include "core/model/ModelRig.h"
#include "practice/PracticeActions.h"
#include "practice/PracticeModel.h"

#include <gtest/gtest.h>

namespace {

// "Start on my presentation" from a Practice Zone page on an application
// model built from fakes.
struct Rail
{
    // Declared before pm so that it is destroyed after it: pm holds pointers into the rig.
    ModelRig rig;
    std::unique_ptr<PracticeModel> pm;

    Rail()
    {
        PracticeModel::Parts parts;
        parts.timers = &rig.time;
        // The lambda captures this, so a Rail has to stay where it was built.
        parts.wallMs = [this] { return rig.time.nowMs(); };
        pm = std::make_unique<PracticeModel>(std::move(parts));
        rig.model->setPage(Page::practice);
        pm->attach(rig.model.get(), PracticeTab::course);
        rig.pump();
    }
};

TEST(PracticeActions, StartOnMyPresentationEndsPracticeThenPresentsFromHome)
{
    Rail rail;
    ASSERT_TRUE(rail.rig.model->practicing());
    PracticeActions::startPresenting(rail.pm.get(), rail.rig.model.get());
    rail.rig.pump();
    EXPECT_FALSE(rail.rig.model->practicing());
    EXPECT_FALSE(bool(rail.rig.model->practiceSink));
    EXPECT_TRUE(rail.rig.model->running()) << "not refused for practising";
    EXPECT_EQ(rail.rig.model->page(), Page::home);

    rail.pm->detach(); // the page leaving afterwards changes nothing
    EXPECT_TRUE(rail.rig.model->running());
    EXPECT_FALSE(rail.rig.model->practicing());
}

TEST(PracticeActions, WithCameraAccessDeniedTheStartSaysWhyFromHome)
{
    Rail rail;
    rail.rig.camera->accessState = CameraAccess::denied;
    // The model must read the changed access state before the start is attempted.
    rail.rig.model->refreshPermissions();
    PracticeActions::startPresenting(rail.pm.get(), rail.rig.model.get());
    rail.rig.pump();
    EXPECT_EQ(rail.rig.model->page(), Page::home);
    EXPECT_FALSE(rail.rig.model->practicing());
    EXPECT_FALSE(rail.rig.model->running());
    EXPECT_EQ(rail.rig.model->message(), TrackerError::denied().message());
}

} // namespace
