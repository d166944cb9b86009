#pragma once

#include "tracking/EngineRecords.h"

#include <QString>

#include <optional>
#include <vector>

// A recorded run of hand poses (tests/practice/data/course-poses.json, made by
// record-course.mjs): named phases of frames at a fixed rate, each frame 21
// hand points or none.
struct PoseRecording
{
    struct Phase
    {
        QString name;
        std::vector<std::optional<std::vector<Pt>>> frames;
    };

    double fps = 30;
    std::vector<Phase> phases;

    // Absent when the file is missing or not such a recording.
    static std::optional<PoseRecording> load(const QString &path);
    // The course recording beside these tests.
    static std::optional<PoseRecording> course();
    const Phase *phase(const QString &name) const;
};
