/*
 * Feeds a SampleDeck hand-made event frames and shape readings, with no engine or window. The
 * table test gives each row a new deck, sets its slide and black screen, then passes one whole
 * frame to take(). The second test carries one deck from the fist hold into reset().
 */
#include "practice/SampleDeck.h"

#include <gtest/gtest.h>

namespace {

std::vector<EngineEvent> events(std::initializer_list<const char *> types)
{
    std::vector<EngineEvent> list;
    for (const char *type : types)
        list.push_back(EngineEvent{QString::fromUtf8(type), std::nullopt, std::nullopt});
    return list;
}

TEST(SampleDeck, swipesMoveClampedTurnTheBlackScreenOffAndSetAChip)
{
    using Nav = SampleDeck::Nav;
    struct Case
    {
        const char *what;
        int slide;
        bool blank;
        std::vector<EngineEvent> frame;
        int slideAfter;
        bool blankAfter;
        // The expected chip pairs a direction with a running number, so two swipes in one frame
        // end on 2. It stays empty when the frame holds no swipe.
        std::optional<Nav> nav;
        // What take() returns: true for any swipe, even one that cannot move the slide.
        bool swiped;
    };
    const Case cases[] = {
        {"right", 0, false, events({"SWIPE_RIGHT"}), 1, false, Nav{NavCommand::next, 1}, true},
        {"left on the first slide stays but still chips", 0, true, events({"SWIPE_LEFT"}), 0, false,
         Nav{NavCommand::prev, 1}, true},
        {"right on the last slide", 3, false, events({"SWIPE_RIGHT"}), 3, false, Nav{NavCommand::next, 1}, true},
        {"two swipes move two and keep the second chip", 1, false, events({"SWIPE_RIGHT", "SWIPE_RIGHT"}), 3, false,
         Nav{NavCommand::next, 2}, true},
        {"two toggles cancel", 1, false, events({"BLANK_TOGGLE", "BLANK_TOGGLE"}), 1, false, std::nullopt, false},
        {"toggle then swipe ends off", 1, false, events({"BLANK_TOGGLE", "SWIPE_LEFT"}), 0, false,
         Nav{NavCommand::prev, 1}, true},
        {"swipe then toggle ends on", 1, false, events({"SWIPE_LEFT", "BLANK_TOGGLE"}), 0, true,
         Nav{NavCommand::prev, 1}, true},
        {"other events are ignored", 2, false, events({"SPOT_LOCK", "GESTURES_OFF"}), 2, false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleDeck deck;
        deck.slide = c.slide;
        deck.blank = c.blank;
        EXPECT_EQ(deck.take(c.frame), c.swiped);
        EXPECT_EQ(deck.slide, c.slideAfter);
        EXPECT_EQ(deck.blank, c.blankAfter);
        EXPECT_EQ(deck.lastNav, c.nav);
    }
}

TEST(SampleDeck, theFistHoldRunsOnTheGivenClockAndResetKeepsTheChip)
{
    SampleDeck deck;
    deck.holdShape(QStringLiteral("fist"), 1'700'000'000'000.0);
    // The first reading only starts the hold; this one, 1000 ms later, fills it to exactly 1.
    deck.holdShape(QStringLiteral("fist"), 1'700'000'001'000.0);
    EXPECT_EQ(deck.hold, 1);
    deck.holdShape(QStringLiteral("open"), 1'700'000'001'100.0);
    EXPECT_EQ(deck.hold, 0);

    deck.slide = 2;
    deck.blank = true;
    deck.take(events({"SWIPE_RIGHT"}));
    // The swipe has just turned the black screen off, so it is set again to give reset() something
    // to clear.
    deck.blank = true;
    deck.reset();
    EXPECT_EQ(deck.slide, 0);
    EXPECT_FALSE(deck.blank);
    EXPECT_TRUE(deck.lastNav.has_value());
}

} // namespace
