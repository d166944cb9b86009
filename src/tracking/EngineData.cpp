#include "tracking/EngineData.h"

#include "tracking/GestureEngine.h"

namespace EngineData {

GestureEngine *main()
{
    // A function-local static is initialised exactly once, even under
    // concurrent first reads. The engine lives as long as the process: it is
    // never destroyed, so no script context outlives the application object.
    static GestureEngine *const engine = GestureEngine::create().release();
    return engine;
}

const GlyphTable &glyphs()
{
    static const GlyphTable table = glyphsFrom(main());
    return table;
}

const std::vector<std::vector<int64_t>> &bones()
{
    static const std::vector<std::vector<int64_t>> pairs = bonesFrom(main());
    return pairs;
}

const LightAdviceTable &lightAdvice()
{
    static const LightAdviceTable table = lightAdviceFrom(main());
    return table;
}

const std::set<int> &tips()
{
    static const std::set<int> fingertips{4, 8, 12, 16, 20};
    return fingertips;
}

std::vector<std::vector<int64_t>> builtInBones()
{
    return {{0, 1},   {1, 2},   {2, 3},   {3, 4},   {0, 5},   {5, 6},   {6, 7},
            {7, 8},   {5, 9},   {9, 10},  {10, 11}, {11, 12}, {9, 13},  {13, 14},
            {14, 15}, {15, 16}, {13, 17}, {17, 18}, {18, 19}, {19, 20}, {0, 17}};
}

LightAdviceTable builtInLightAdvice()
{
    return {
        {QStringLiteral("ok"), QStringLiteral("Lighting looks good.")},
        {QStringLiteral("dark"),
         QStringLiteral("Too dark for reliable tracking. Face a window or turn on a lamp in front of you.")},
        {QStringLiteral("bright"),
         QStringLiteral("Very bright. If a window is behind you, turn around so the light is on your hand.")},
        {QStringLiteral("flat"), QStringLiteral("The picture looks washed out. Check that nothing is covering the camera.")},
        {QStringLiteral("unknown"), QStringLiteral("Waiting for the camera\u2026")},
    };
}

GlyphTable glyphsFrom(GestureEngine *engine)
{
    return engine ? engine->glyphs() : GlyphTable{};
}

std::vector<std::vector<int64_t>> bonesFrom(GestureEngine *engine)
{
    auto pairs = engine ? engine->bones() : std::vector<std::vector<int64_t>>{};
    return pairs.empty() ? builtInBones() : pairs;
}

LightAdviceTable lightAdviceFrom(GestureEngine *engine)
{
    // A working engine whose table cannot be read gives an empty table, not
    // the built-in texts: those stand in only for a missing engine.
    return engine ? engine->lightAdvice() : builtInLightAdvice();
}

} // namespace EngineData
