/*
 * Runs script engines from small JavaScript files written for each case and checks what comes back
 * for good answers, bad answers, exceptions and calls that hang. The fixture writes a script into
 * a temporary folder, builds an engine from it and collects the log lines, so a test can assert
 * both the result and how much was logged. Many scripts start from one recording host, and the
 * test appends code that sets its answers. The log sink and the resource root reach beyond a
 * single test, so the fixture puts them back afterwards.
 */
#include "platform/Bundle.h"
#include "platform/SystemLog.h"
#include "tracking/EngineData.h"
#include "tracking/GestureEngine.h"

#include <QFile>
#include <QJSEngine>
#include <QTemporaryDir>

#include "support/FakeTime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A host whose methods record their arguments and answer what the test sets in
// `answers` (method name → function of the arguments).
const char *const recordingHost = R"JS(
var calls = [];
var answers = {};
function record(name, args) {
    calls.push({ name: name, args: Array.prototype.slice.call(args) });
    var answer = answers[name];
    return answer ? answer.apply(null, args) : undefined;
}
var KorvaniHost = {
    configure: function () { return record("configure", arguments); },
    reset: function () { return record("reset", arguments); },
    update: function () { return record("update", arguments); },
    tutorialReset: function () { return record("tutorialReset", arguments); },
    tutorialStep: function () { return record("tutorialStep", arguments); },
    glyphs: function () { return record("glyphs", arguments); },
    lightAdvice: function () { return record("lightAdvice", arguments); },
    bones: function () { return record("bones", arguments); }
};
)JS";

// A complete output that `update` accepts. It contains no single quote, so the tests can paste it
// into a single-quoted JavaScript string.
const char *const readableOutput =
    R"({"phase":"idle","status":"tracking","shape":"open","enabled":true,"laser":false,"events":[]})";

// Holds the scripts and log lines of one test. Engines are locals of the test bodies, so they are
// gone before TearDown takes the sink away and before `dir` deletes its folder.
class GestureEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink holds `this`, so it has to be taken back before the fixture is destroyed.
        SystemLog::setSinkForTesting([this](const QString &line) { log << line; });
    }
    void TearDown() override
    {
        SystemLog::setSinkForTesting({});
        // The root must not go on pointing into `dir`, whose folder is deleted with the fixture.
        Bundle::setResourceRootForTesting({});
    }

    // Overwrites the same engine.js on each call, so an engine has to be created before the next
    // script is written. The file is flushed and closed when `file` goes out of scope at the
    // return, before the caller uses the path.
    QString writeScript(const QByteArray &bytes)
    {
        const QString path = dir.filePath("engine.js");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // `extra` is appended to the host and runs as part of the same script, which is how a test
    // fills `answers` or reads `calls`. The result is empty if the script does not load, so
    // callers assert it before use.
    std::unique_ptr<GestureEngine> recordingEngine(const QByteArray &extra = {},
                                                   const GestureEngine::Limits &limits = GestureEngine::Limits())
    {
        return GestureEngine::createFromFile(writeScript(QByteArray(recordingHost) + extra), limits);
    }

    QTemporaryDir dir;
    QStringList log;
};

} // namespace

TEST_F(GestureEngineTest, creationFailsQuietlyWithoutAUsableScriptOrHost)
{
    struct Case
    {
        const char *name;
        QByteArray script;
    };
    // The first script would be valid but for two bytes in its trailing comment, so only the
    // encoding can be the reason for refusing it. In the last one, a top-level const lives in the
    // script's scope and not on the global object, so looking the name up as a property finds
    // nothing.
    const Case cases[] = {
        {"not UTF-8", QByteArray("var KorvaniHost = {}; // \xff\xfe")},
        {"no host", "var somethingElse = {};"},
        {"host undefined", "var KorvaniHost = undefined;"},
        {"host null", "var KorvaniHost = null;"},
        {"host declared with const is not a global property", "const KorvaniHost = {};"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(GestureEngine::createFromFile(writeScript(c.script))) << c.name;
    }
    EXPECT_FALSE(GestureEngine::createFromFile(dir.filePath("missing.js")));
    // Unlike an exception, an unusable script or an absent file is not reported.
    EXPECT_TRUE(log.isEmpty()) << qPrintable(log.join('\n'));
}

TEST_F(GestureEngineTest, aScriptThrowingWhileLoadingLogsOnceAndYieldsNoEngine)
{
    struct Case
    {
        const char *script;
        // Null where only the start of the line is checked.
        const char *line;
    };
    // A host assigned before the throw does not rescue the load. The thrown value is turned into
    // text, 5 into "5" and an Error into "Error: boom"; if that conversion throws as well, the
    // line ends in "?".
    const Case cases[] = {
        {"var KorvaniHost = {}; throw new Error('boom');", "Korvani engine error: Error: boom"},
        {"var KorvaniHost = {}; throw 5;", "Korvani engine error: 5"},
        {"var KorvaniHost = {}; throw undefined;", "Korvani engine error: undefined"},
        {"var KorvaniHost = {}; var = ;", nullptr}, // a syntax error: its text is the parser's
        // An exception whose own text cannot be taken still fails the load.
        {"var KorvaniHost = {}; throw { toString: function () { throw 1; } };", "Korvani engine error: ?"},
        // A host that cannot be read is no host.
        {"Object.defineProperty(this, 'KorvaniHost', { get: function () { throw new Error('no host'); } });",
         "Korvani engine error: Error: no host"},
    };
    for (const Case &c : cases) {
        log.clear();
        EXPECT_FALSE(GestureEngine::createFromFile(writeScript(c.script))) << c.script;
        // Fatal on failure, because first() needs a non-empty list.
        ASSERT_EQ(log.size(), 1) << c.script;
        if (c.line)
            EXPECT_EQ(log.first(), c.line);
        else
            EXPECT_TRUE(log.first().startsWith("Korvani engine error: SyntaxError")) << qPrintable(log.first());
    }
}

TEST_F(GestureEngineTest, createFindsEngineJsInTheBundle)
{
    Bundle::setResourceRootForTesting(dir.path());
    // The folder is still empty here. The second create() succeeds under the same root, so a miss
    // is not remembered.
    EXPECT_FALSE(GestureEngine::create());
    writeScript(recordingHost);
    EXPECT_TRUE(GestureEngine::create());
}

TEST_F(GestureEngineTest, argumentsReachTheScriptInOrderAndKind)
{
    // The recorded calls are brought back through `glyphs`: each becomes a dot whose x is the
    // number of arguments and whose r spells out name, types and values. An array is shortened to
    // its length and first four numbers. As record() stores a call before asking for its answer,
    // the glyphs call itself is the last entry.
    auto engine = recordingEngine(R"JS(
        answers.glyphs = function () { return JSON.stringify({ calls: { segs: [], dots: calls.map(function (c) {
            return { p: { x: c.args.length, y: 0 }, r: c.name + ":" + c.args.map(function (a) {
                return a === null ? "null" : Array.isArray(a) ? "array" + a.length + "=" + a.slice(0, 4).join("/")
                     : typeof a + "=" + a; }).join(",") };
        }) } }); };
    )JS");
    ASSERT_TRUE(engine);

    std::vector<Pt> points21, points20;
    for (int i = 0; i < 21; ++i)
        points21.push_back({i / 100.0, 1 + i / 100.0});
    points20.assign(points21.begin(), points21.end() - 1);

    engine->configure(EngineInstance::present, 3, true);
    engine->reset(EngineInstance::practice);
    engine->update(EngineInstance::present, points21, 0.9, 1500);
    engine->update(EngineInstance::practice, points20, 0.5, 1600);
    engine->update(EngineInstance::practice, std::nullopt, 0, 1700);

    const GlyphTable table = engine->glyphs();
    ASSERT_EQ(table.count("calls"), 1u);
    QStringList seen;
    for (const GlyphDot &dot : table.at("calls").dots)
        seen << dot.r;
    // A hand of 21 points arrives as one flat array of 42 numbers, x before y: 0/1 is point 0 and
    // 0.01/1.01 is point 1. Twenty points are not a whole hand and reach the script as null, just
    // as no points do, while score and time are still passed.
    EXPECT_EQ(seen, (QStringList{
                        "configure:string=present,number=3,boolean=true",
                        "reset:string=practice",
                        "update:string=present,array42=0/1/0.01/1.01,number=0.9,number=1500",
                        "update:string=practice,null,number=0.5,number=1600",
                        "update:string=practice,null,number=0,number=1700",
                        "glyphs:",
                    }));
}

TEST_F(GestureEngineTest, updateReadsOnlyStringResultsAndSurvivesThrows)
{
    // The frame counter gives each call on one engine a different answer, so the last, readable
    // one also shows that the failures before it leave nothing behind that blocks a later frame.
    auto engine = recordingEngine(R"JS(
        var frame = 0;
        answers.update = function () {
            frame += 1;
            if (frame === 1) return JSON.stringify(JSON.parse(')JS" + QByteArray(readableOutput) + R"JS('));
            if (frame === 2) throw new Error("bad frame");
            if (frame === 3) throw "not an Error";
            if (frame === 4) return { phase: "idle" };
            if (frame === 5) return "{\"phase\":\"idle\"}";
            return ')JS" + QByteArray(readableOutput) + R"JS(';
        };
    )JS");
    ASSERT_TRUE(engine);

    EXPECT_TRUE(engine->update(EngineInstance::present, std::nullopt, 0, 1));
    EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 2));
    EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 3));
    EXPECT_EQ(log, (QStringList{"Korvani engine error: Error: bad frame", "Korvani engine error: not an Error"}));
    EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 4)); // an object, not text
    EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 5)); // text of the wrong shape
    EXPECT_TRUE(engine->update(EngineInstance::present, std::nullopt, 0, 6));  // the next frame still works
    // Still the two lines of the exceptions: results of the wrong type or shape are dropped
    // without a line.
    EXPECT_EQ(log.size(), 2);
}

TEST_F(GestureEngineTest, aMissingMethodIsLoggedAndGivesNothing)
{
    // `glyphs` is a number and tutorialReset is absent, yet the engine is created: methods are not
    // checked at load. Either call then fails with one log line and an empty result.
    auto engine = GestureEngine::createFromFile(writeScript("var KorvaniHost = { glyphs: 3 };"));
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->glyphs().empty());
    EXPECT_FALSE(engine->tutorialReset());
    EXPECT_EQ(log.size(), 2);
}

TEST_F(GestureEngineTest, tutorialStepSendsArgsAsOneJsonString)
{
    // The script copies its arguments into reply fields of a fitting type: laserHits into slide,
    // laser into celebrate, spot into wrongWay, event types and time into hint. `done` is true
    // only if the argument arrived as a string.
    auto engine = recordingEngine(R"JS(
        answers.tutorialStep = function (text) {
            var args = JSON.parse(text);
            return JSON.stringify({ slide: args.laserHits, celebrate: args.laser, wrongWay: args.spot,
                laserDone: false, spotDone: false, blankDone: false, backDone: false, pauseDone: false,
                off: false, blank: false, hint: args.events.map(function (e) { return e.type; }).join("+") + "@" + args.now,
                done: typeof text === "string" });
        };
    )JS");
    ASSERT_TRUE(engine);
    const auto state = engine->tutorialStep({{"SWIPE_RIGHT", {}, {}}, {"BLANK_TOGGLE", {}, {}}}, true, false, 2, 42.5);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->slide, 2);
    EXPECT_TRUE(state->celebrate);
    EXPECT_FALSE(state->wrongWay);
    EXPECT_EQ(state->hint, "SWIPE_RIGHT+BLANK_TOGGLE@42.5");
    EXPECT_TRUE(state->done);

    // A time that cannot be written ends the step before the script is asked.
    EXPECT_FALSE(engine->tutorialStep({}, false, false, 0, std::nan("")));
}

TEST_F(GestureEngineTest, tablesFallBackOnlyWhereTheyShould)
{
    auto engine = recordingEngine(R"JS(
        answers.lightAdvice = function () { return JSON.stringify({ ok: 5 }); };
        var bonesCalls = 0;
        answers.bones = function () {
            bonesCalls += 1;
            return JSON.stringify({ bones: bonesCalls === 1 ? [] : [[3, 4]] });
        };
    )JS");
    ASSERT_TRUE(engine);
    // Unusable advice from a running engine gives an empty table; the built-in texts stand in when
    // there is no engine.
    EXPECT_TRUE(EngineData::lightAdviceFrom(engine.get()).empty());
    // An empty bone list gives the built-in bones. The next call returns the script's own [[3,
    // 4]], so the script is asked anew and the fallback is not kept.
    EXPECT_EQ(EngineData::bonesFrom(engine.get()), EngineData::builtInBones());
    EXPECT_EQ(EngineData::bonesFrom(engine.get()), (std::vector<std::vector<int64_t>>{{3, 4}}));
    EXPECT_TRUE(EngineData::glyphsFrom(engine.get()).empty());
}

TEST_F(GestureEngineTest, withoutAnEngineTheBuiltInTablesStandIn)
{
    EXPECT_TRUE(EngineData::glyphsFrom(nullptr).empty());
    const auto bones = EngineData::bonesFrom(nullptr);
    // Fatal on failure, because front() and back() need a non-empty list.
    ASSERT_EQ(bones.size(), 21u);
    EXPECT_EQ(bones.front(), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(bones.back(), (std::vector<int64_t>{0, 17}));
    const auto advice = EngineData::lightAdviceFrom(nullptr);
    EXPECT_EQ(advice.size(), 5u);
    EXPECT_EQ(advice.at("unknown"), QString::fromUtf8("Waiting for the camera\u2026"));
    EXPECT_EQ(EngineData::tips(), (std::set<int>{4, 8, 12, 16, 20}));
}

// Every call into the script is bounded: a call that does not return in time
// is interrupted and counts as a failed call, logged once; the engine goes on.
TEST_F(GestureEngineTest, aScriptThatNeverReturnsIsInterrupted)
{
    // The expected line is built from the same scaled number as the limit, so the two stay in
    // step.
    const int limitMs = 100 * GestureEngine::slowdown;
    const QString cutShort = QStringLiteral("Korvani engine error: the script did not return within %1 ms").arg(limitMs);
    // When toString is not callable, JavaScript tries valueOf to get an object's text. The second
    // script therefore loops only when the text of the exception is taken, after the throw, and
    // the limit has to cover that step too.
    const struct
    {
        const char *name;
        const char *update;
    } calls[] = {
        {"endless loop", "for (;;) { }"},
        {"thrown object whose text never comes", "throw { toString: undefined, valueOf: function () { for (;;) { } } };"},
    };
    for (const auto &c : calls) {
        log.clear();
        // Only the first call hangs and later ones answer, which shows that an interruption does
        // not stick to the engine. The load keeps its default limit, since only callMs is set.
        auto engine = recordingEngine(QByteArray("var frame = 0; answers.update = function () { frame += 1;"
                                                 " if (frame === 1) { ") + c.update + " } return '"
                                          + readableOutput + "'; };",
                                      {.callMs = limitMs});
        ASSERT_TRUE(engine) << c.name;
        EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 1)) << c.name;
        EXPECT_EQ(log, QStringList{cutShort}) << c.name;
        EXPECT_TRUE(engine->update(EngineInstance::present, std::nullopt, 0, 2)) << c.name;
        EXPECT_EQ(log.size(), 1) << c.name;
    }

    const struct
    {
        const char *name;
        const char *script;
    } loads[] = {
        {"a loop while loading", "var KorvaniHost = {}; for (;;) { }"},
        {"a thrown object whose text never comes",
         "var KorvaniHost = {}; throw { toString: undefined, valueOf: function () { for (;;) { } } };"},
        {"a host that never comes", "Object.defineProperty(this, 'KorvaniHost', { get: function () { for (;;) { } } });"},
    };
    for (const auto &c : loads) {
        log.clear();
        // Both limits get the same value, so the expected line names the right number whichever of
        // them cuts the script short.
        const GestureEngine::Limits limits{.callMs = limitMs, .loadMs = limitMs};
        EXPECT_FALSE(GestureEngine::createFromFile(writeScript(c.script), limits)) << c.name;
        EXPECT_EQ(log, QStringList{cutShort}) << c.name;
    }
}

TEST_F(GestureEngineTest, errorLinesAreRateLimited)
{
    // Declared before the engine, which is given a pointer to it, so that the clock is destroyed
    // last.
    FakeTime clock;
    auto engine = recordingEngine("answers.update = function (i, p, s, now) { throw new Error('frame ' + now); };",
                                  {.clock = &clock});
    ASSERT_TRUE(engine);
    // The 100 failing frames span 3300 ms of the fake clock, and only the first five are logged.
    for (int frame = 1; frame <= 100; ++frame) {
        engine->update(EngineInstance::present, std::nullopt, 0, frame);
        clock.advanceMs(33);
    }
    EXPECT_EQ(log, (QStringList{"Korvani engine error: Error: frame 1", "Korvani engine error: Error: frame 2",
                                "Korvani engine error: Error: frame 3", "Korvani engine error: Error: frame 4",
                                "Korvani engine error: Error: frame 5"}));
    clock.advanceMs(60000);
    engine->update(EngineInstance::present, std::nullopt, 0, 101);
    // After another minute one more failure is logged, with its own text: the suppressed lines
    // were dropped, not queued.
    EXPECT_EQ(log.size(), 6);
    EXPECT_EQ(log.last(), "Korvani engine error: Error: frame 101");
}

TEST_F(GestureEngineTest, anAbsurdlyLongResultIsRefused)
{
    // `now` serves as the number of events, so the caller sets the length of the result. One event
    // takes 22 characters and a comma, so 4000 of them make about 92,000.
    auto engine = recordingEngine(R"JS(
        answers.update = function (instance, points, score, now) {
            var events = [];
            for (var i = 0; i < now; ++i) events.push({ type: "SWIPE_RIGHT" });
            return JSON.stringify({ phase: "idle", status: "tracking", shape: "open", enabled: true,
                                    laser: false, events: events });
        };
    )JS");
    ASSERT_TRUE(engine);
    const std::optional<EngineOutput> few = engine->update(EngineInstance::present, std::nullopt, 0, 3);
    // Three events are read, so the shape is acceptable and the refusal below is about size.
    ASSERT_TRUE(few);
    EXPECT_EQ(few->events.size(), 3u);
    // Some 90 KB of events.
    EXPECT_FALSE(engine->update(EngineInstance::present, std::nullopt, 0, 4000));
    EXPECT_TRUE(log.isEmpty());
}
