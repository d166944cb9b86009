/*
 * Exercises HotKeys against an in-memory grabber. The fixture hands the fake over to HotKeys but
 * keeps a raw pointer to it, through which a test refuses combinations before registering and
 * presses them afterwards. A press reaches HotKeys with just the id, and the action waits in the
 * event queue, so tests call sendPostedEvents before they count.
 */
#include "core/HotKeys.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>
#include <set>

namespace {

class FakeGrabber final : public HotKeyGrabber
{
public:
    int installs = 0;
    std::function<void(quint32)> pressed;
    std::vector<std::pair<quint32, QKeyCombination>> grabbed;
    // Stored as toCombined() integers, because QKeyCombination has no ordering that std::set could
    // use.
    std::set<int> taken; // combinations another client holds

    void install(std::function<void(quint32)> p) override
    {
        ++installs;
        pressed = std::move(p);
    }
    bool grab(quint32 id, QKeyCombination combination) override
    {
        // A refused combination is not added to grabbed, so a later press() of it finds nothing to
        // fire.
        if (taken.count(combination.toCombined()))
            return false;
        grabbed.emplace_back(id, combination);
        return true;
    }
    // The user presses a grabbed combination.
    void press(QKeyCombination combination)
    {
        for (const auto &[id, c] : grabbed)
            if (c == combination)
                pressed(id);
    }
};

struct HotKeysTest : ::testing::Test
{
    // Owned by hotKeys through the unique_ptr below. It has to be declared first: members are
    // initialised in declaration order, and the initialiser of hotKeys reads this pointer.
    FakeGrabber *grabber = new FakeGrabber;
    HotKeys hotKeys{std::unique_ptr<HotKeyGrabber>(grabber)};
    int toggles = 0;
    int pauses = 0;

    void registerDefaults()
    {
        hotKeys.registerDefaultKeys([this] { ++toggles; }, [this] { ++pauses; });
    }
};

} // namespace

TEST_F(HotKeysTest, theDefaultsAreAltShiftGAndP)
{
    registerDefaults();
    EXPECT_EQ(grabber->grabbed, (std::vector<std::pair<quint32, QKeyCombination>>{
                                    {1, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_G)},
                                    {2, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P)}}));
    EXPECT_EQ(grabber->installs, 1);
}

TEST_F(HotKeysTest, aPressRunsItsActionOnALaterTurnOfTheLoop)
{
    registerDefaults();
    grabber->press(HotKeys::pauseKeys);
    EXPECT_EQ(pauses, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(toggles, 0);
}

TEST_F(HotKeysTest, aSecondActionUnderAnIdReplacesTheFirst)
{
    registerDefaults();
    int replaced = 0;
    hotKeys.registerKey(HotKeys::toggleId, QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_T),
                        [&] { ++replaced; });
    // The fake still lists the old combination under the same id, so this press sends toggleId and
    // shows that the id selects the action, now the replacement.
    grabber->press(HotKeys::toggleKeys);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(grabber->installs, 1);
}

TEST_F(HotKeysTest, aRefusedCombinationLeavesTheOtherWorking)
{
    grabber->taken.insert(HotKeys::toggleKeys.toCombined());
    registerDefaults();
    grabber->press(HotKeys::toggleKeys);
    grabber->press(HotKeys::pauseKeys);
    grabber->pressed(99); // an id nobody registered
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(pauses, 1);
}

TEST_F(HotKeysTest, aTakenCombinationIsTriedAgainAndWorksOnceFree)
{
    grabber->taken.insert(HotKeys::toggleKeys.toCombined());
    int changes = 0;
    // Set before registering, because the refusal during registration already counts as the first
    // change.
    hotKeys.onTakenChanged = [&] { ++changes; };
    registerDefaults();
    EXPECT_EQ(hotKeys.taken(), std::vector<QKeyCombination>{HotKeys::toggleKeys});
    EXPECT_EQ(changes, 1);

    hotKeys.retry();
    EXPECT_EQ(changes, 1) << "still held elsewhere: nothing new";
    grabber->taken.clear();
    hotKeys.retry();
    EXPECT_EQ(hotKeys.taken(), std::vector<QKeyCombination>());
    EXPECT_EQ(changes, 2);
    // Nothing is refused any more, so this retry has no change to report.
    hotKeys.retry();
    EXPECT_EQ(changes, 2);

    grabber->press(HotKeys::toggleKeys);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(toggles, 1);
    // Each combination was grabbed once: a retry leaves what is ours alone.
    EXPECT_EQ(grabber->grabbed.size(), 2u);
}
