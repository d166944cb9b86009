// Writes the fuzzer's seed corpus: the small models, each checked to read
// back and build. Usage: handpose_fuzz_seeds FOLDER
#include "SmallModels.h"
#include "TfliteWriter.h"

#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <cstdio>
#include <fstream>

// Returns 2 for wrong usage, 1 as soon as a seed fails to read back or build, and 0 otherwise.
// Seeds written before a failure stay in the folder.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: handpose_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::pair<const char *, TfliteModel> seeds[] = {{"palm-like.tflite", SmallModels::palmLike()},
                                                          {"landmark-like.tflite", SmallModels::landmarkLike()}};
    for (const auto &[name, model] : seeds) {
        const std::vector<uint8_t> bytes = TfliteWriter::write(model);
        std::string error;
        // Checks the bytes about to be saved rather than the model in memory, and does so before
        // the file is opened.
        const auto read = TfliteModel::parse(bytes, &error);
        if (!read || !HandNetwork::build(*read, &XnnpackNetwork::build, 1, &error)) {
            std::fprintf(stderr, "%s does not build: %s\n", name, error.c_str());
            return 1;
        }
        // The folder has to exist, since opening the stream does not create it. Binary mode keeps
        // the bytes unchanged on every platform.
        std::ofstream(std::string(argv[1]) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        std::printf("%s: %zu bytes\n", name, bytes.size());
    }
    return 0;
}
