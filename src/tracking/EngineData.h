#pragma once

#include "tracking/EngineRecords.h"

#include <set>
#include <vector>

class GestureEngine;

// The shared engine and the tables fetched from it, each built once on first
// use and never changed afterwards. Read on the GUI thread.
namespace EngineData {

// The shared engine, or nullptr when it could not be created (never retried).
GestureEngine *main();
const GlyphTable &glyphs();
const std::vector<std::vector<int64_t>> &bones();
const LightAdviceTable &lightAdvice();
const std::set<int> &tips();

// The fallbacks used when there is no engine (and, for bones, when the
// engine's list is empty).
std::vector<std::vector<int64_t>> builtInBones();
LightAdviceTable builtInLightAdvice();

// The tables as built from a given engine, or from none; EngineData builds its
// own members with these.
GlyphTable glyphsFrom(GestureEngine *engine);
std::vector<std::vector<int64_t>> bonesFrom(GestureEngine *engine);
LightAdviceTable lightAdviceFrom(GestureEngine *engine);

} // namespace EngineData
