#pragma once

#include <QFile>
#include <QImage>
#include <QString>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <vector>

// A recorded clip's frames as a camera delivers them, with the clip's own
// frame rate (0 when the file gives none or cannot be read).
struct ClipFrames
{
    std::vector<QImage> frames;
    double fps = 0;

    static ClipFrames read(const QString &path)
    {
        ClipFrames clip;
        cv::VideoCapture capture(QFile::encodeName(path).toStdString(), cv::CAP_FFMPEG);
        clip.fps = capture.get(cv::CAP_PROP_FPS);
        for (cv::Mat bgr; capture.read(bgr) && bgr.type() == CV_8UC3;) {
            QImage image(bgr.cols, bgr.rows, QImage::Format_ARGB32);
            cv::Mat bgra(bgr.rows, bgr.cols, CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
            cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
            clip.frames.push_back(image);
        }
        return clip;
    }
};
