#include "platform/Bundle.h"
#include "tracking/EngineData.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The shared tables are built once per process, so this binary has its own
// process in which the bundle holds no engine.js.
TEST(EngineData, withoutEngineJsEveryTableFallsBack)
{
    QTemporaryDir emptyBundle;
    Bundle::setResourceRootForTesting(emptyBundle.path());

    EXPECT_EQ(EngineData::main(), nullptr);
    EXPECT_TRUE(EngineData::glyphs().empty());
    EXPECT_EQ(EngineData::bones(), EngineData::builtInBones());
    EXPECT_EQ(EngineData::lightAdvice(), EngineData::builtInLightAdvice());
    EXPECT_EQ(EngineData::tips().size(), 5u);

    // Built once: a script that appears later changes nothing.
    Bundle::setResourceRootForTesting({});
    EXPECT_EQ(EngineData::main(), nullptr);
}
