// Compares our hand-pose detector with MediaPipe's own runtime.
//   handpose_compare --export DIR        writes the pictures for the reference tool
//   handpose_compare REFERENCE.json [--lite] [--opencv]
// prints, per picture, the hands each finds and the mean and largest joint
// difference as a fraction of the hand's size (wrist to middle-finger base),
// beside our own wobble: how far our joints move when the picture shifts by a
// quarter pixel.
#include "PictureSet.h"
#include "ReferenceComparison.h"
#include "platform/handpose/NetworkHandPoseDetector.h"
#include "platform/handpose/OpenCvNetwork.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Writes the pictures under plain numbered names and lists them in pictures.txt, one tab-separated
// file name and id per line, so a result can be traced back to its id. The first unreadable
// picture ends the export with 1, leaving the files written so far.
int exportPictures(const std::string &dir)
{
    std::ofstream list(dir + "/pictures.txt");
    int n = 0;
    for (const std::string &id : PictureSet::ids()) {
        const cv::Mat bgra = PictureSet::load(id);
        if (bgra.empty()) {
            std::fprintf(stderr, "cannot read %s\n", id.c_str());
            return 1;
        }
        cv::Mat bgr;
        // Drops the fourth channel, so the PNG holds colour only.
        cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
        const std::string file = "picture" + std::to_string(n++) + ".png";
        cv::imwrite(dir + "/" + file, bgr);
        list << file << '\t' << id << '\n';
    }
    std::printf("%d pictures in %s\n", n, dir.c_str());
    // The stream remembers a failed open, such as a folder that does not exist, and turns it into
    // exit code 1.
    return list ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the bundle finds the models beside the executable
    if (argc == 3 && std::strcmp(argv[1], "--export") == 0)
        return exportPictures(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: handpose_compare --export DIR | handpose_compare REFERENCE.json [--lite] [--opencv]\n");
        return 2;
    }
    const auto reference = ReferenceComparison::load(argv[1]);
    if (!reference) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    HandPoseOptions options;
    // Flags start after the reference path, may come in either order, and unknown ones are
    // ignored.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lite") == 0)
            options.size = HandPoseOptions::ModelSize::lite;
        if (std::strcmp(argv[i], "--opencv") == 0)
            options.engine = &OpenCvNetwork::build;
    }
    auto detector = NetworkHandPoseDetector::fromBundle(options);
    if (!detector->isReady())
        return 1;

    std::printf("| picture | hands (reference / ours) | mean difference | largest difference | own wobble, mean / largest |\n");
    std::printf("|---|---|---|---|---|\n");
    int pictures = 0, agreeing = 0;
    double worstMean = 0, worstLargest = 0;
    for (const auto &picture : *reference) {
        const cv::Mat bgra = PictureSet::load(picture.id);
        const FrameView frame{bgra.data, bgra.cols, bgra.rows, int(bgra.step)};
        // Forgets the hands of the previous picture; otherwise the detector would try to follow
        // them into an unrelated one.
        detector->reset();
        const std::vector<DetectedHand> ours = detector->detect(frame, 2);
        const auto agreement = ReferenceComparison::compare(picture, ours);
        const auto wobble = ReferenceComparison::wobble(*detector, bgra, ours);
        std::string means, largest, wobbles;
        for (const auto &w : wobble) {
            char buf[64];
            // The differences are fractions of the hand's size: 0.0123 and 0.034 print as "1.23 /
            // 3.40 %". A comma goes before each hand but the first.
            std::snprintf(buf, sizeof buf, "%s%.2f / %.2f %%", wobbles.empty() ? "" : ", ", w.mean * 100, w.largest * 100);
            wobbles += buf;
        }
        // A missing or extra hand already rules out agreement, however well the others fit.
        bool ok = ours.size() == picture.hands.size();
        for (const auto &a : agreement) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%.2f %%", means.empty() ? "" : ", ", a.mean * 100);
            // An unmatched hand has no difference to show, so a dash takes its place and the
            // columns keep one entry per compared hand.
            means += a.matched ? buf : (means.empty() ? "—" : ", —");
            std::snprintf(buf, sizeof buf, "%s%.2f %%", largest.empty() ? "" : ", ", a.largest * 100);
            largest += a.matched ? buf : (largest.empty() ? "—" : ", —");
            // Every hand must pass both limits: a mean of 0.015 with a largest of 0.07 fails on
            // the second.
            ok = ok && a.matched && a.mean <= 0.02 && a.largest <= 0.06;
            // Only matched hands count towards the worst figures.
            if (a.matched) {
                worstMean = std::max(worstMean, a.mean);
                worstLargest = std::max(worstLargest, a.largest);
            }
        }
        // Pictures without a reference hand get a row but stay out of the tally, even when our
        // detector finds a hand there.
        if (!picture.hands.empty()) {
            ++pictures;
            agreeing += ok;
        }
        std::printf("| %s | %zu / %zu | %s | %s | %s |\n", picture.id.c_str(), picture.hands.size(), ours.size(),
                    means.c_str(), largest.c_str(), wobbles.c_str());
    }
    std::printf("\n%d of %d pictures with a reference hand agree (same count, mean <= 2 %%, largest <= 6 %%); "
                "worst mean %.2f %%, worst largest %.2f %%\n",
                agreeing, pictures, worstMean * 100, worstLargest * 100);
    // Disagreement does not change the exit code; the table is a report, not a pass or fail test.
    return 0;
}
