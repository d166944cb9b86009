// The real engine.js, loaded the way the application loads it: through the
// bundle into the host's script engine.

#include "platform/SystemLog.h"
#include "tracking/GestureEngine.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// An upright open hand: the wrist low in the picture, four straight fingers
// and the thumb out to the side.
std::vector<Pt> openHand()
{
    // Order matters: wrist first, then the thumb from its base to its tip, then finger by finger.
    // y grows downwards, so the wrist at 0.8 lies below the fingertips at 0.50.
    std::vector<Pt> points{{0.5, 0.8}};
    const Pt thumb[] = {{0.47, 0.76}, {0.44, 0.72}, {0.42, 0.68}, {0.40, 0.65}};
    points.insert(points.end(), std::begin(thumb), std::end(thumb));
    const double knuckleX[] = {0.46, 0.49, 0.52, 0.55};
    // Four knuckles times four heights, knuckle to tip, add 16 points to the wrist and the thumb's
    // four: 21 in all.
    for (double x : knuckleX)
        for (double y : {0.65, 0.59, 0.54, 0.50})
            points.push_back({x, y});
    return points;
}

class EngineHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the engine is created, so that lines logged while the script loads are caught
        // too.
        SystemLog::setSinkForTesting([this](const QString &line) { logged << line; });
        engine = GestureEngine::create();
        // A fatal failure here skips the test body, but TearDown still runs and reports the logged
        // lines, which may tell why.
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override
    {
        // The engine goes first, while its last lines can still be caught; the sink must then go
        // because it holds this fixture.
        engine.reset();
        SystemLog::setSinkForTesting({});
        // Every test here also fails on a single logged line, even when its own checks pass.
        EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
    }

    QStringList logged;
    std::unique_ptr<GestureEngine> engine;
};

TEST_F(EngineHost, an_update_gives_a_readable_output_for_a_hand_and_for_none)
{
    engine->configure(EngineInstance::present, 3, false);
    engine->configure(EngineInstance::practice, 3, true);

    std::optional<EngineOutput> out;
    // Three frames 33 apart, with only the last output kept for the checks.
    for (double t : {1000.0, 1033.0, 1066.0})
        out = engine->update(EngineInstance::present, openHand(), 0.9, t);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->shape, "open");
    EXPECT_EQ(out->status, "tracking");
    EXPECT_TRUE(out->enabled);
    EXPECT_FALSE(out->laser);
    ASSERT_TRUE(out->scale.has_value());
    EXPECT_GT(*out->scale, 0.06);
    EXPECT_LT(*out->scale, 0.3);

    // This instance has seen no hand; the frames above went to the other one.
    const auto none = engine->update(EngineInstance::practice, std::nullopt, 0, 1100);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->shape, "none");
    EXPECT_EQ(none->status, "idle");
    EXPECT_TRUE(none->events.empty());
}

TEST_F(EngineHost, the_tables_read)
{
    const GlyphTable glyphs = engine->glyphs();
    for (const char *name : {"point-right", "point-left", "point-up", "peace", "fist", "three", "open"})
        EXPECT_TRUE(glyphs.count(QString::fromLatin1(name))) << name;
    EXPECT_EQ(engine->bones().size(), 21u);
    const LightAdviceTable advice = engine->lightAdvice();
    EXPECT_EQ(advice.size(), 5u);
    EXPECT_TRUE(advice.count(QStringLiteral("dark")));
}

TEST_F(EngineHost, the_course_resets_and_steps)
{
    const auto start = engine->tutorialReset();
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->slide, 1);
    EXPECT_FALSE(start->hint.isEmpty());

    // The engine keeps the course between calls, so this step builds on the reset above.
    const auto pointed = engine->tutorialStep({EngineEvent{QStringLiteral("SWIPE_RIGHT"), QStringLiteral("point"), {}}},
                                              false, false, 0, 5000);
    ASSERT_TRUE(pointed.has_value());
    EXPECT_TRUE(pointed->celebrate);

    // No new event: the earlier swipe and the 2000 gone by bring slide 2 and end the celebration.
    const auto later = engine->tutorialStep({}, false, false, 0, 7000);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->slide, 2);
    EXPECT_FALSE(later->celebrate);
}

} // namespace
