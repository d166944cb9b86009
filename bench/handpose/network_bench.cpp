// Speed of each hand network alone, one thread, on the same input: our own
// kernels (the product's engine) against XNNPACK as Debian ships it, in
// alternated rounds so that a busy machine slows both alike. Prints the median
// per engine and network, their ratio, the processor's instruction set and
// the load average. Run it pinned to one core: `taskset -c 3 network_bench
// [runs per round] [rounds]`.
#include "ModelFiles.h"

#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    std::printf("instruction set: %s (the kernels chosen for this processor)\n",
                CpuKernels::bestIsa() == CpuKernels::Isa::avx2 ? "AVX2 + FMA" : "portable (no AVX2)");
    std::printf("load average before: %s\n", loadAverage().c_str());
    std::printf("%d rounds of %d runs, engines alternated\n\n", rounds, runs);
    std::printf("| network | own kernels | XNNPACK | XNNPACK ÷ own |\n|---|---|---|---|\n");

    struct Engine
    {
        const char *name;
        HandNetwork::Engine build;
    };
    const Engine engines[] = {{"own", &CpuNetwork::build}, {"XNNPACK", &XnnpackNetwork::build}};
    for (const char *name : {"palm_detection_full", "palm_detection_lite", "hand_landmark_full", "hand_landmark_lite"}) {
        std::vector<std::unique_ptr<HandNetwork>> nets;
        for (const Engine &e : engines) {
            std::string error;
            nets.push_back(HandNetwork::load(ModelFiles::path(name), e.build, 1, &error));
            if (!nets.back()) {
                std::fprintf(stderr, "%s on %s: %s\n", name, e.name, error.c_str());
                return 1;
            }
        }
        std::vector<float> input(size_t(nets[0]->inputHeight()) * nets[0]->inputWidth() * 3);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float &v : input)
            v = unit(random);
        std::vector<std::vector<double>> ms(nets.size());
        for (int round = 0; round < rounds; ++round)
            for (size_t e = 0; e < nets.size(); ++e)
                for (int i = 0; i < runs; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    nets[e]->run(input);
                    ms[e].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
        const double own = median(ms[0]), xnnpack = median(ms[1]);
        std::printf("| %s | %.2f ms | %.2f ms | %.2f |\n", name, own, xnnpack, xnnpack / own);
        std::fflush(stdout);
    }
    std::printf("\nload average after: %s\n", loadAverage().c_str());
    return 0;
}
