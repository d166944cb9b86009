#pragma once

#include "tracking/EngineRecords.h"

#include <cstdint>
#include <set>
#include <vector>

// The engine tables the glyph and hand views draw from: the shared engine's
// (EngineData) unless a test or the gallery puts fixtures in their place.
namespace HandTables {

using Bones = std::vector<std::vector<int64_t>>;

const GlyphTable &glyphs();
const Bones &bones();
const std::set<int> &tips();

// Fixtures used instead of the engine's tables until reset with nullptr. The
// tables must outlive their use.
void useForTesting(const GlyphTable *glyphs, const Bones *bones);

} // namespace HandTables
