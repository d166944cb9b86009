#include "platform/ScriptRunner.h"

namespace {

// No application here takes these scripts, so each run reports a failure
// without an error number, which slide control answers with a key press.
class UnavailableScript final : public Script
{
public:
    ScriptOutcome execute() override { return ScriptOutcome{true, std::nullopt, std::nullopt}; }
};

class UnavailableScriptRunner final : public ScriptRunner
{
public:
    std::unique_ptr<Script> create(const QString &) override { return std::make_unique<UnavailableScript>(); }
};

} // namespace

std::unique_ptr<ScriptRunner> makeSystemScriptRunner()
{
    return std::make_unique<UnavailableScriptRunner>();
}
