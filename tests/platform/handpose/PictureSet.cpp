/*
 * Looks up test pictures in the installed documentation folders and decodes them to BGRA, whether
 * the id names a photo or, with a number after '#', one frame of a video. A missing file, an
 * unreadable picture and a video that ends too early all give an empty image.
 */
#include "PictureSet.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <filesystem>

namespace PictureSet {
namespace {

const char *const folders[] = {
    "/usr/share/doc/opencv-doc/examples/data/",
    "/usr/share/doc/opencv-doc/opencv4/html/",
};

std::string find(const std::string &name)
{
    for (const char *folder : folders)
        if (std::filesystem::exists(std::string(folder) + name))
            return std::string(folder) + name;
    return {};
}

} // namespace

std::vector<std::string> ids()
{
    std::vector<std::string> all = {"messi5.jpg", "handSrc.jpg", "handDst.jpg"};
    for (int frame : {10, 40, 50, 60, 70, 80, 100, 160, 170, 180, 190, 250})
        all.push_back("Megamind.avi#" + std::to_string(frame));
    return all;
}

cv::Mat load(const std::string &id)
{
    const size_t hash = id.find('#');
    const std::string path = find(id.substr(0, hash));
    if (path.empty())
        return {};
    cv::Mat bgr;
    if (hash == std::string::npos) {
        bgr = cv::imread(path, cv::IMREAD_COLOR);
    } else {
        // Frames are read in order from the start: seeking is not exact in
        // every container.
        cv::VideoCapture video(path);
        const int wanted = std::atoi(id.c_str() + hash + 1);
        int read = 0;
        // Frame numbers count from 0: "#10" takes eleven reads and leaves the last of them in bgr.
        // Ending with read at 10 or less means the video was too short.
        while (read <= wanted && video.read(bgr))
            ++read;
        if (read <= wanted)
            return {};
    }
    if (bgr.empty())
        return {};
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return bgra;
}

} // namespace PictureSet
