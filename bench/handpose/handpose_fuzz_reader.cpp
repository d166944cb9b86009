// Feeds the model reader damaged copies of a real model, many more than the
// tests do: random bit flips and byte changes, mostly in the tables at the
// file's two ends, and random truncation. Build with
// -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined to catch any read outside
// the file. Usage: handpose_fuzz_reader MODEL.tflite [rounds]
#include "platform/handpose/TfliteModel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: handpose_fuzz_reader MODEL.tflite [rounds]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (whole.size() < 16) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::mt19937 random(1);
    const size_t ends = std::min<size_t>(whole.size(), 8192);
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> bytes = whole;
        for (int k = 0; k <= round % 8; ++k) {
            size_t at = round % 2 ? random() % ends : whole.size() - 1 - random() % ends;
            if (round % 5 == 0)
                at = random() % whole.size();
            bytes[at] = round % 7 == 0 ? uint8_t(random()) : uint8_t(bytes[at] ^ (1u << (random() % 8)));
        }
        if (round % 11 == 0)
            bytes.resize(random() % bytes.size());
        std::string error;
        if (const auto model = TfliteModel::parse(bytes, &error)) {
            ++accepted;
            for (size_t t = 0; t < model->tensors.size(); ++t) {
                model->floats(int(t));
                model->ints(int(t));
            }
        }
    }
    std::printf("%d rounds, %d damaged copies still read as a model, no crash\n", rounds, accepted);
    return 0;
}
