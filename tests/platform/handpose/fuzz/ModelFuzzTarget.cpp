// One input for the fuzzer: read it as a model, check its graph and build the
// network on our own kernels and on XNNPACK (each build ends with a trial
// run). Any outcome but a
// crash, a sanitizer report or a hang is a pass.
#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteModel.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string error;
    if (const std::optional<TfliteModel> model = TfliteModel::parse({data, size}, &error))
        for (const auto engine : {&CpuNetwork::build, &CpuNetwork::buildPortable, &XnnpackNetwork::build})
            HandNetwork::build(*model, engine, 1, &error);
    return 0;
}
