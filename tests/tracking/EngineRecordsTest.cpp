/*
 * Pins down how strictly JSON text becomes engine records and how arguments become JSON text. The
 * reading tests start from a complete text, change it a little and check that the whole read
 * succeeds or fails, since a half-filled record is never the expected result. The rules that recur
 * are that null counts as absent for an optional member, that types are not converted, and that
 * whole-number members refuse fractions. The last tests cover writing, equality and the names of
 * the engine instances.
 */
#include "tracking/EngineRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Holds just the members an output cannot do without, so whatever a test adds to it is what that
// test is about.
const char *const minimalOutput =
    R"({"phase":"idle","status":"idle","shape":"none","enabled":true,"laser":false,"events":[]})";

// Replaces the closing brace: `"scale":1` turns …"events":[]} into …"events":[],"scale":1}.
// Passing "events" puts that key in the text twice, and the tests count on the later one being
// read.
QByteArray outputWith(const char *extraMembers)
{
    QByteArray text(minimalOutput);
    text.chop(1);
    return text + "," + extraMembers + "}";
}

// Has the twelve members once each, with values that differ from TutorialState::start() where the
// tests look, such as slide 2 and a set hint.
const char *const fullTutorial =
    R"({"slide":2,"celebrate":true,"wrongWay":false,"laserDone":true,"spotDone":false,"blankDone":false,)"
    R"("backDone":false,"pauseDone":false,"off":false,"blank":false,"hint":"Point right","done":false})";

} // namespace

TEST(EngineRecords, minimalOutputReadsWithEveryOptionalAbsent)
{
    const auto output = EngineJson::readEngineOutput(minimalOutput);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->phase, "idle");
    EXPECT_TRUE(output->enabled);
    EXPECT_TRUE(output->events.empty());
    // One expression for the six optionals: a single one that is present makes it true and fails
    // the test.
    EXPECT_FALSE(output->cursor || output->spot || output->locked || output->aim || output->motion || output->scale);
}

TEST(EngineRecords, fullOutputReadsEveryField)
{
    const auto output = EngineJson::readEngineOutput(outputWith(
        R"("cursor":{"x":0.25,"y":0.5},"spot":{"x":1,"y":2},"locked":{"x":0.1,"y":0.2},)"
        R"("aim":{"dir":1,"progress":0.5,"fired":false},)"
        R"("events":[{"type":"SWIPE_RIGHT"},{"type":"SPOT_LOCK","kind":"fist","at":{"x":0.3,"y":0.4}}],)"
        R"("motion":{"dir":-1.5,"speed":2,"kind":"palm","reason":"slow"},"scale":0.12)"));
    ASSERT_TRUE(output);
    EXPECT_EQ(output->cursor, (Pt{0.25, 0.5}));
    EXPECT_EQ(output->spot, (Pt{1, 2}));
    // The direction in "aim" is a whole number, while the one in "motion" may have a fraction, as
    // -1.5 in this text does.
    EXPECT_EQ(output->aim, (Aim{1, 0.5, false}));
    // An assertion and not an expectation, because the next line indexes the second event. Two
    // events also show that the empty list of the minimal text was replaced.
    ASSERT_EQ(output->events.size(), 2u);
    EXPECT_EQ(output->events[1], (EngineEvent{"SPOT_LOCK", QString("fist"), Pt{0.3, 0.4}}));
    EXPECT_EQ(output->motion->reason, "slow");
    EXPECT_EQ(output->scale, 0.12);
}

// Each text differs from a readable output in one way; the whole read must
// fail or succeed as listed.
TEST(EngineRecords, strictOutputReadingTable)
{
    struct Case
    {
        // Printed when a case fails, as the loop below gives the same source line for them all.
        const char *name;
        QByteArray text;
        bool reads;
    };
    // The cases come in pairs that mark a border: null passes for "cursor" but not for "phase",
    // and 2.0 passes as a whole number but 1.5 does not. 1e30 is whole too, yet far above the
    // 9.2e18 that a signed 64-bit integer holds. Unknown members are ignored, even inside nested
    // objects.
    const Case cases[] = {
        {"events missing", R"({"phase":"p","status":"idle","shape":"none","enabled":true,"laser":false})", false},
        {"cursor null is absent", outputWith(R"("cursor":null)"), true},
        {"cursor without y", outputWith(R"("cursor":{"x":1})"), false},
        {"enabled as number 1", R"({"phase":"p","status":"s","shape":"x","enabled":1,"laser":false,"events":[]})",
         false},
        {"required member null", R"({"phase":null,"status":"s","shape":"x","enabled":true,"laser":false,"events":[]})",
         false},
        {"unknown members at every level",
         outputWith(R"("extra":[1],"cursor":{"x":1,"y":2,"z":3},"aim":{"dir":1,"progress":0,"fired":true,"q":null})"),
         true},
        {"event without type", outputWith(R"("events":[{"type":"SWIPE_LEFT"},{"kind":"x"}])"), false},
        {"event kind null", outputWith(R"("events":[{"type":"SWIPE_LEFT","kind":null}])"), true},
        {"event kind a number", outputWith(R"("events":[{"type":"SWIPE_LEFT","kind":3}])"), false},
        {"aim dir with a fraction", outputWith(R"("aim":{"dir":1.5,"progress":0,"fired":true})"), false},
        {"aim dir whole as 2.0", outputWith(R"("aim":{"dir":2.0,"progress":0,"fired":true})"), true},
        {"aim dir beyond 64 bits", outputWith(R"("aim":{"dir":1e30,"progress":0,"fired":true})"), false},
        {"scale as a string", outputWith(R"("scale":"0.1")"), false},
        {"motion missing reason", outputWith(R"("motion":{"dir":1,"speed":1,"kind":"palm"})"), false},
        {"not an object", "[1,2]", false},
        {"not JSON", "phase=idle", false},
        {"empty text", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngineJson::readEngineOutput(c.text).has_value(), c.reads) << c.name;
}

TEST(EngineRecords, readEventKeepsKindAbsentWhenNull)
{
    // The table above shows that such a text is readable; this looks at the value, which must be
    // absent and not an empty string.
    const auto output = EngineJson::readEngineOutput(outputWith(R"("events":[{"type":"BLANK_TOGGLE","kind":null}])"));
    ASSERT_TRUE(output);
    EXPECT_FALSE(output->events.at(0).kind);
}

TEST(EngineRecords, tutorialStateNeedsAllTwelveMembers)
{
    const auto state = EngineJson::readTutorialState(fullTutorial);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->slide, 2);
    EXPECT_TRUE(state->celebrate);
    EXPECT_EQ(state->hint, "Point right");

    const QJsonObject full = QJsonDocument::fromJson(fullTutorial).object();
    // Takes one member out per round, from a fresh copy, so that each text lacks exactly one. A
    // member that the reader let go missing is named in the failure.
    for (const QString &key : full.keys()) {
        QJsonObject missingOne = full;
        missingOne.remove(key);
        EXPECT_FALSE(EngineJson::readTutorialState(QJsonDocument(missingOne).toJson())) << qPrintable(key);
    }
    QJsonObject fractionalSlide = full;
    // insert() overwrites the 2 already there, so the fraction is the only thing that differs from
    // the readable text.
    fractionalSlide.insert("slide", 2.5);
    EXPECT_FALSE(EngineJson::readTutorialState(QJsonDocument(fractionalSlide).toJson()));
}

TEST(EngineRecords, tutorialStartIsSlideOneWithNothingDone)
{
    const TutorialState start = TutorialState::start();
    EXPECT_EQ(start.slide, 1);
    // True as soon as one of the five flags is set, so all of them must start out false.
    EXPECT_FALSE(start.done || start.celebrate || start.off || start.blank || start.laserDone);
    EXPECT_TRUE(start.hint.isEmpty());
}

TEST(EngineRecords, glyphTableReadsDotsAndFailsAsAWhole)
{
    const auto table = EngineJson::readGlyphTable(
        R"({"fist":{"segs":[[{"x":0,"y":0},{"x":1,"y":1}],[{"x":2,"y":2}]],"dots":[{"p":{"x":1,"y":1},"r":"tip"}]}})");
    ASSERT_TRUE(table);
    const GlyphPose &fist = table->at("fist");
    EXPECT_EQ(fist.segs.size(), 2u); // the one-point segment is kept; the view skips it
    // The dot in the text has no "hot" member, which reads as false and not as an error.
    EXPECT_FALSE(fist.dots.at(0).hot);

    // Pose "a" is fine and the dot in "b" lacks its "r": the whole table is refused, so a caller
    // never gets only some of the poses. The next text fails on type, as the number 1 is not taken
    // for true.
    EXPECT_FALSE(EngineJson::readGlyphTable(R"({"a":{"segs":[],"dots":[]},"b":{"segs":[],"dots":[{"p":{"x":1,"y":1}}]}})"));
    EXPECT_FALSE(EngineJson::readGlyphTable(R"({"a":{"segs":[],"dots":[{"p":{"x":1,"y":1},"r":"tip","hot":1}]}})"));
}

TEST(EngineRecords, lightAdviceAndBonesTables)
{
    // The keys are free but each value must be a string: the 3 under "dark" also costs the valid
    // "ok" entry.
    EXPECT_EQ(EngineJson::readLightAdviceTable(R"({"ok":"Fine","dark":"Dim"})")->at("dark"), "Dim");
    EXPECT_FALSE(EngineJson::readLightAdviceTable(R"({"ok":"Fine","dark":3})"));
    EXPECT_EQ(EngineJson::readBones(R"({"bones":[[0,1],[1,2]]})")->bones.size(), 2u);
    // Bones are pairs of whole numbers, so 1.5 fails the read; under another key than "bones" the
    // same pairs are not found.
    EXPECT_FALSE(EngineJson::readBones(R"({"bones":[[0,1.5]]})"));
    EXPECT_FALSE(EngineJson::readBones(R"({"pairs":[[0,1]]})"));
}

TEST(EngineRecords, argsWriteEveryMemberAndLeaveAbsentOptionalsOut)
{
    // The values follow the order events, laser, spot, laserHits, now. Laser and spot are given
    // opposite values so that a mix-up of the two would show.
    const auto text = EngineJson::writeArgs(Args{{EngineEvent{"SWIPE_RIGHT", {}, {}}}, true, false, 2, 1234.5});
    ASSERT_TRUE(text);
    const QJsonObject o = QJsonDocument::fromJson(*text).object();
    EXPECT_EQ(o.value("laser").toBool(), true);
    EXPECT_EQ(o.value("spot").toBool(), false);
    EXPECT_EQ(o.value("laserHits").toInteger(), 2);
    EXPECT_EQ(o.value("now").toDouble(), 1234.5);
    const QJsonObject event = o.value("events").toArray().at(0).toObject();
    // Compares the full key list, so a "kind" or "at" written as null would fail here too.
    EXPECT_EQ(event.keys(), QStringList{"type"});
}

TEST(EngineRecords, argsWithNaNOrInfinityFailToWrite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // JSON has no way to write NaN or infinity, so the writer gives no text at all rather than a
    // changed number.
    EXPECT_FALSE(EngineJson::writeArgs(Args{{}, false, false, 0, nan}));
    EXPECT_FALSE(EngineJson::writeArgs(Args{{}, false, false, 0, inf}));
    // "now" is a plain 1 here; the NaN sits inside an event, which shows that nested numbers are
    // checked as well.
    EXPECT_FALSE(EngineJson::writeArgs(Args{{EngineEvent{"SPOT_LOCK", {}, Pt{nan, 0}}}, false, false, 0, 1}));
}

TEST(EngineRecords, equalityComparesNaNAsUnequal)
{
    const Pt a{std::nan(""), 0};
    // NaN is unequal to itself, and the record's equality keeps that. A test that compares records
    // holding one with EXPECT_EQ would therefore fail even on identical values.
    EXPECT_FALSE(a == a);
    EXPECT_EQ((Pt{1, 2}), (Pt{1, 2}));
}

TEST(EngineRecords, instanceRawValuesAreExact)
{
    // The match goes by exact spelling and case, so "Present" names no instance. rawValue() is the
    // way back and must give the same text.
    EXPECT_EQ(engineInstanceFromRaw("present"), EngineInstance::present);
    EXPECT_EQ(engineInstanceFromRaw("practice"), EngineInstance::practice);
    EXPECT_FALSE(engineInstanceFromRaw("Present"));
    EXPECT_FALSE(engineInstanceFromRaw(""));
    EXPECT_EQ(rawValue(EngineInstance::practice), "practice");
}
