// Speed of each hand network alone, one thread, on the same input: our own
// kernels (the product's engine) against XNNPACK as Debian ships it and ONNX
// Runtime's CPU provider (bench/handpose/ort, when installed there), in
// alternated rounds so that a busy machine slows all alike. Prints the median
// per engine and network, the ratios, the largest output difference from our
// engine, the processor's instruction set and the load average. With
// --portable our portable kernels run too, as on a processor without AVX2,
// and their time is set against the chosen kernels'. Run it pinned to one
// core: `taskset -c 3 network_bench [--portable] [runs per round] [rounds]`.
#include "BenchFigures.h"
#include "ModelFiles.h"
#include "OnnxExport.h"

#include "platform/handpose/CpuKernels.h"
#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using BenchFigures::loadAverage;
using BenchFigures::median;

// True only when the file opened, every byte was taken and the buffer was flushed. The flush
// counts because another process opens the file by its path.
bool writeFile(const QString &path, const void *data, size_t size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(static_cast<const char *>(data), qint64(size)) == qint64(size)
        && file.flush();
}

// ONNX Runtime in a Node.js process of its own, driven a round at a time.
class OrtRunner
{
public:
    static QString folder() { return QStringLiteral(KORVANI_ORT_BENCH_DIR); }
    static bool installed()
    {
        // Needs both the node program on the search path and the installed package; nothing is
        // started to find out.
        return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
            && QFileInfo::exists(folder() + QStringLiteral("/node_modules/onnxruntime-node/package.json"));
    }

    // Starts ONNX Runtime on `model`; the outputs of a first run land in
    // `outputs`, flattened one after the other.
    bool start(const TfliteModel &model, const std::vector<float> &input, int height, int width,
               std::vector<float> &outputs, std::string *error)
    {
        const std::optional<std::vector<uint8_t>> onnx = OnnxExport::write(model, error);
        if (!onnx || !m_dir.isValid())
            return false;
        const QString modelPath = m_dir.filePath(QStringLiteral("model.onnx"));
        const QString inputPath = m_dir.filePath(QStringLiteral("input.bin"));
        const QString outputPath = m_dir.filePath(QStringLiteral("outputs.bin"));
        if (!writeFile(modelPath, onnx->data(), onnx->size())
            || !writeFile(inputPath, input.data(), input.size() * sizeof(float))) {
            *error = "cannot write the model for ONNX Runtime";
            return false;
        }
        // Only the error channel goes to the terminal. Standard output stays ours, since it
        // carries the replies that readLine() waits for.
        m_node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_node.start(QStringLiteral("node"), {folder() + QStringLiteral("/ort_runner.mjs"), modelPath, inputPath,
                                              outputPath, QString::number(height), QString::number(width)});
        // Blocks until the script reports itself ready, and only then is the outputs file read. A
        // process that fails to start or stays silent gives an empty line, which ends here too.
        if (readLine() != "ready") {
            *error = "ONNX Runtime did not start";
            return false;
        }
        QFile out(outputPath);
        if (!out.open(QIODevice::ReadOnly)) {
            *error = "ONNX Runtime wrote no outputs";
            return false;
        }
        const QByteArray bytes = out.readAll();
        // The file is read as raw floats in this machine's own format; the division drops an
        // incomplete last value, so 10 bytes would give 2 floats.
        outputs.resize(size_t(bytes.size()) / sizeof(float));
        std::memcpy(outputs.data(), bytes.data(), outputs.size() * sizeof(float));
        return true;
    }

    // `runs` timed runs, in ms.
    std::vector<double> round(int runs)
    {
        // One exchange per round: the number of runs goes out on a line, and one line of times
        // separated by spaces comes back.
        m_node.write(QByteArray::number(runs) + '\n');
        // No event loop runs in this program, so the write has to be pushed out by waiting for it.
        m_node.waitForBytesWritten();
        std::vector<double> ms;
        // No reply leaves an empty line and so an empty list, not a zero time that would pull the
        // median down.
        for (const QByteArray &t : readLine().split(' '))
            if (!t.isEmpty())
                ms.push_back(t.toDouble());
        return ms;
    }

    // Sends a count of zero and closes the input, gives the process five seconds to end by itself,
    // then kills it. Does nothing if it never started or has already ended.
    ~OrtRunner()
    {
        if (m_node.state() != QProcess::NotRunning) {
            m_node.write("0\n");
            m_node.closeWriteChannel();
            if (!m_node.waitForFinished(5000))
                m_node.kill();
        }
    }

private:
    QByteArray readLine()
    {
        // A reply may arrive in pieces, so this waits until a whole line is there. The two minutes
        // apply to each wait for new data, not to the whole line; a timeout or the end of the
        // process gives an empty result.
        while (!m_node.canReadLine())
            if (!m_node.waitForReadyRead(120000))
                return {};
        return m_node.readLine().trimmed();
    }

    // Declared before the process so that it is destroyed after it: the folder with the model and
    // input is removed only once the process is gone.
    QTemporaryDir m_dir;
    QProcess m_node;
};

// Joins the outputs in their order, the same layout OrtRunner::start() fills, so engines can be
// compared value by value.
std::vector<float> flattened(const std::vector<std::vector<float>> &outputs)
{
    std::vector<float> all;
    for (const auto &o : outputs)
        all.insert(all.end(), o.begin(), o.end());
    return all;
}

double largestDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    // Outputs of different lengths cannot be paired; the infinity ends up as a dash in the table.
    if (a.size() != b.size())
        return INFINITY;
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, double(std::abs(a[i] - b[i])));
    return largest;
}

// A figure, or a dash where there is none (an engine that did not run).
std::string figure(double v, const char *format)
{
    // The dash is itself a format without a placeholder, so the value passed along is simply
    // ignored.
    char text[32];
    std::snprintf(text, sizeof text, std::isfinite(v) ? format : "–", v);
    return text;
}

// 3.14159 becomes "3.14 ms"; a missing figure stays a bare dash, without the unit.
std::string ms(double v)
{
    return figure(v, "%.2f ms");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    // Takes the flag out wherever it stands, so the numbers keep their places: "50 --portable 2"
    // still means 50 runs and 2 rounds.
    const bool portable = std::erase(args, "--portable") > 0;
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one run to
    // take a median of.
    const int runs = args.size() > 0 ? std::max(1, std::atoi(args[0].c_str())) : 100;
    const int rounds = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 4;
    const bool ort = OrtRunner::installed();
    std::printf("kernels chosen for this processor: %s\n",
                CpuKernels::name(CpuKernels::bestIsa()));
    std::printf("ONNX Runtime: %s\n", ort ? "CPU provider through onnxruntime-node, one thread"
                                          : "absent (npm install --ignore-scripts in bench/handpose/ort)");
    std::printf("load average before: %s\n", loadAverage().c_str());
    std::printf("%d rounds of %d runs, engines alternated\n\n", rounds, runs);
    // The optional headings and separators must match the cells that portableColumns and
    // portableDifference add to each row.
    std::printf("| network | own kernels | XNNPACK | ONNX Runtime | XNNPACK ÷ own | ONNX Runtime ÷ own |%s largest "
                "difference from own (XNNPACK, ONNX Runtime%s) |\n|---|---|---|---|---|---|%s---|\n",
                portable ? " own portable kernels | portable ÷ own |" : "", portable ? ", portable" : "",
                portable ? "---|---|" : "");

    for (const char *name : {"palm_detection_full", "palm_detection_lite", "hand_landmark_full", "hand_landmark_lite"}) {
        std::string error;
        const std::vector<uint8_t> bytes = ModelFiles::bytes(name);
        const std::optional<TfliteModel> model = TfliteModel::parse(bytes, &error);
        std::unique_ptr<HandNetwork> own, xnnpack, ownPortable;
        if (model) {
            own = HandNetwork::build(*model, &CpuNetwork::build, 1, &error);
            xnnpack = HandNetwork::build(*model, &XnnpackNetwork::build, 1, &error);
            if (portable)
                ownPortable = HandNetwork::build(*model, &CpuNetwork::buildPortable, 1, &error);
        }
        // Also catches a model that did not parse, as the engines are then never built. The
        // portable engine is required only when it was asked for.
        if (!own || !xnnpack || (portable && !ownPortable)) {
            std::fprintf(stderr, "%s: %s\n", name, error.c_str());
            return 1;
        }
        // Three values per pixel: a 224 × 224 input would take 150,528 floats.
        std::vector<float> input(size_t(own->inputHeight()) * own->inputWidth() * 3);
        // The fixed seed gives the same input on each start, so output differences can be compared
        // between runs of the bench.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float &v : input)
            v = unit(random);
        // Kept as a copy before any timing; the other engines' outputs are measured against it.
        const std::vector<float> ownOutputs = flattened(own->run(input));

        // Lives for one network only, so its process ends before the next network is timed.
        OrtRunner runner;
        std::vector<float> ortOutputs;
        bool ortRunning = false;
        if (ort) {
            ortRunning = runner.start(*model, input, own->inputHeight(), own->inputWidth(), ortOutputs, &error);
            // Without ONNX Runtime the bench goes on and its columns show dashes, whereas a
            // failure of the engines built above ends the program.
            if (!ortRunning)
                std::fprintf(stderr, "%s on ONNX Runtime: %s\n", name, error.c_str());
        }

        // The slots are 0 for our kernels, 1 for XNNPACK, 2 for ONNX Runtime and 3 for our
        // portable kernels.
        std::vector<double> times[4];
        for (int round = 0; round < rounds; ++round) {
            // Slot 2 is left out because ONNX Runtime times itself in its own process.
            for (int e : {0, 1, 3}) {
                if (e == 3 && !portable)
                    continue;
                HandNetwork &net = e == 0 ? *own : e == 1 ? *xnnpack : *ownPortable;
                for (int i = 0; i < runs; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    net.run(input);
                    times[e].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
            }
            if (ortRunning) {
                // Waits for the reply, so our engines never run while ONNX Runtime is being timed.
                const std::vector<double> ortTimes = runner.round(runs);
                times[2].insert(times[2].end(), ortTimes.begin(), ortTimes.end());
            }
        }
        const double mOwn = median(times[0]), mXnnpack = median(times[1]), mOrt = median(times[2]),
                     mPortable = median(times[3]);
        // Each ratio is the other engine's median over ours: 6 ms against 4 ms gives 1.50, so
        // above 1 means slower than our chosen kernels.
        const std::string portableColumns =
            portable ? " " + ms(mPortable) + " | " + figure(mPortable / mOwn, "%.2f") + " |" : "";
        const std::string portableDifference =
            portable ? ", " + figure(largestDifference(ownOutputs, flattened(ownPortable->run(input))), "%.1e") : "";
        // The differences come from one more run per engine, after the timing, except for ONNX
        // Runtime, whose outputs were saved at its start.
        std::printf("| %s | %s | %s | %s | %s | %s |%s %s, %s%s |\n", name, ms(mOwn).c_str(), ms(mXnnpack).c_str(),
                    ms(mOrt).c_str(), figure(mXnnpack / mOwn, "%.2f").c_str(), figure(mOrt / mOwn, "%.2f").c_str(),
                    portableColumns.c_str(),
                    figure(largestDifference(ownOutputs, flattened(xnnpack->run(input))), "%.1e").c_str(),
                    figure(ortRunning ? largestDifference(ownOutputs, ortOutputs) : NAN, "%.1e").c_str(),
                    portableDifference.c_str());
        // Shows each row as soon as its network is done, even when the output goes to a file or a
        // pipe.
        std::fflush(stdout);
    }
    std::printf("\nload average after: %s\n", loadAverage().c_str());
    return 0;
}
