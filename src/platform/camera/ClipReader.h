#pragma once

#include "platform/camera/CameraFrame.h"

#include <QStringList>

#include <memory>
#include <optional>

// Reads the frames of a video file or a list of pictures in order, starting
// over at the end. Pictures that cannot be read are skipped.
class ClipReader
{
public:
    static std::unique_ptr<ClipReader> openVideo(const QString &path);
    static std::unique_ptr<ClipReader> openImages(const QStringList &paths);
    virtual ~ClipReader() = default;

    // The next frame; null only when the clip holds no readable frame.
    virtual CameraFrame next() = 0;
    // The frames per second the clip was made at; 0 when it does not say.
    virtual double framesPerSecond() const { return 0; }
    // When the frame next() returned last is shown in the clip, in ms from
    // its start; absent when the clip does not say.
    virtual std::optional<double> lastStampMs() const { return std::nullopt; }
};
