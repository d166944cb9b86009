#include "practice/PracticeModel.h"

#include "core/model/ModelRig.h"
#include "practice/support/PosePlayer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The sample deck on an application model built from fakes: recorded points
// to the right and to the left go through the practice state of a real
// engine.js and the application model's frame handler into the page's model.
TEST(SandboxScenario, theSampleDeckMovesBothWaysAndNothingLeavesThePracticeZone)
{
    ModelRig rig;
    PosePlayer player(rig.time);
    ASSERT_TRUE(player.ready());
    PracticeModel::Parts parts;
    parts.timers = &rig.time;
    parts.wallMs = [&rig] { return rig.time.nowMs(); };
    PracticeModel pm(std::move(parts));
    pm.attach(rig.model.get(), PracticeTab::sandbox);
    rig.pump();

    std::vector<int> slides;
    QString chips; // ">" for each next chip, "<" for each previous one
    QStringList events;
    const auto deliver = [&](const TrackerFrame &frame) {
        const int chipWas = pm.navId();
        rig.model->handleFrame(frame);
        if (slides.empty() || slides.back() != pm.sandboxSlide())
            slides.push_back(pm.sandboxSlide());
        if (pm.hasNav() && pm.navId() != chipWas)
            chips += pm.navPrevious() ? QLatin1Char('<') : QLatin1Char('>');
    };
    for (const char *phase : {"hello", "next", "next", "next", "next", "back", "wrongWay"})
        events << player.play(phase, deliver);

    EXPECT_EQ(events.count(QStringLiteral("SWIPE_RIGHT")), 4);
    EXPECT_EQ(events.count(QStringLiteral("SWIPE_LEFT")), 2);
    EXPECT_EQ(slides, (std::vector<int>{0, 1, 2, 3, 2, 1})) << "the fourth right swipe stays on the last slide";
    EXPECT_EQ(chips, QStringLiteral(">>>><<"));
    EXPECT_EQ(pm.deck().navID, 6);
    EXPECT_FALSE(pm.hasNav()) << "the last chip went 450 ms after its swipe";

    // No key press, slide script or presenting readout came of any of it.
    EXPECT_TRUE(rig.keys->posted.empty());
    EXPECT_TRUE(rig.scripts->created.empty());
    EXPECT_EQ(rig.scripts->executed, 0);
    EXPECT_EQ(rig.model->live().events, 0);
    EXPECT_FALSE(rig.model->live().via.has_value());
    pm.detach();
}

} // namespace
