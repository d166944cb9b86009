#pragma once

#include "platform/Clock.h"
#include "tracking/EngineRecords.h"
#include "tracking/LogAllowance.h"
#include "tracking/ScriptWatchdog.h"

#include <QJSEngine>
#include <QJSValue>

#include <memory>
#include <optional>
#include <vector>

// The host's bridge to the gesture engine script engine.js: one script context
// with the script's global KorvaniHost object. It decides nothing; it makes the
// calls and reads their JSON results strictly.
//
// An engine is confined to the thread that created it (the tracker's engine to
// the tracker thread, the shared one to the GUI thread).
class GestureEngine final
{
public:
#ifdef KORVANI_SANITIZE
    // The sanitizer build runs the script several times slower.
    static constexpr int slowdown = 8;
#else
    static constexpr int slowdown = 1;
#endif
    struct Limits
    {
        // How long one call into the script may run before it is
        // interrupted; the slowest real call takes a few ms.
        int callMs = 250 * slowdown;
        // The same for loading the script, which parses and compiles it all.
        int loadMs = 2000 * slowdown;
        // Times the rate limit of the error lines; null: the steady clock.
        const Clock *clock = nullptr;
    };
    // Results longer than this are refused unread: the longest real one (the
    // glyph table) is about 4 KB.
    static constexpr qsizetype maxResultChars = 64 * 1024;

    // Loads the bundle's engine.js. Absent when the file is missing or not
    // UTF-8, when the script throws or runs past the limit while loading, or
    // when it defines no usable global KorvaniHost (or reading it throws).
    static std::unique_ptr<GestureEngine> create();
    static std::unique_ptr<GestureEngine> createFromFile(const QString &path);
    static std::unique_ptr<GestureEngine> createFromFile(const QString &path, const Limits &limits);

    ~GestureEngine();
    GestureEngine(const GestureEngine &) = delete;
    GestureEngine &operator=(const GestureEngine &) = delete;

    void configure(EngineInstance instance, int sensitivity, bool swipes);
    void reset(EngineInstance instance);
    // Passes 42 numbers (x before y, point by point) when exactly 21 points are
    // given, otherwise null.
    std::optional<EngineOutput> update(EngineInstance instance, const std::optional<std::vector<Pt>> &points,
                                       double score, double nowMs);
    std::optional<TutorialState> tutorialReset();
    std::optional<TutorialState> tutorialStep(const std::vector<EngineEvent> &events, bool laser, bool spot,
                                              int64_t laserHits, double nowMs);
    GlyphTable glyphs();
    LightAdviceTable lightAdvice();
    std::vector<std::vector<int64_t>> bones();

private:
    struct Context;
    explicit GestureEngine(std::unique_ptr<Context> context);

    // Calls host[method](...args); an exception or a call cut short is logged
    // and gives an undefined value, so the result reads as absent.
    QJSValue call(const char *method, const QJSValueList &args);
    // The call's value as UTF-8 JSON text, or absent when it is not a string
    // or is too long.
    std::optional<QByteArray> callForText(const char *method, const QJSValueList &args = {});

    std::unique_ptr<Context> m_context;
};
