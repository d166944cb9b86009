/*
 * Chooses the table source anew on each call: an installed fixture if its pointer is set,
 * otherwise the engine's table. Glyphs and bones are replaced independently, while tips come from
 * the engine regardless.
 */
#include "design/Components/HandTables.h"

#include "tracking/EngineData.h"

namespace HandTables {
namespace {

struct Fixtures
{
    const GlyphTable *glyphs = nullptr;
    const Bones *bones = nullptr;
};

Fixtures &fixtures()
{
    static Fixtures installed;
    return installed;
}

} // namespace

const GlyphTable &glyphs()
{
    return fixtures().glyphs ? *fixtures().glyphs : EngineData::glyphs();
}

const Bones &bones()
{
    return fixtures().bones ? *fixtures().bones : EngineData::bones();
}

const std::set<int> &tips()
{
    return EngineData::tips();
}

void useForTesting(const GlyphTable *glyphs, const Bones *bones)
{
    fixtures() = {glyphs, bones};
}

} // namespace HandTables
