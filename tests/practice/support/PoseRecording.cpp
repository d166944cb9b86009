/*
 * Reads a JSON recording of hand poses into named phases of frames and finds a phase by name.
 * Loading is all or nothing: one frame of the wrong length rejects the whole recording.
 */
#include "practice/support/PoseRecording.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<PoseRecording> PoseRecording::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that fails to parse yields an empty object, so fps becomes 0 and is rejected below.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    PoseRecording rec;
    rec.fps = root.value(QStringLiteral("fps")).toDouble(0);
    if (rec.fps <= 0)
        return std::nullopt;
    for (const QJsonValue &p : root.value(QStringLiteral("phases")).toArray()) {
        Phase phase{p[QStringLiteral("name")].toString(), {}};
        for (const QJsonValue &f : p[QStringLiteral("frames")].toArray()) {
            // A null frame means no hand; it is kept as an empty entry so later frames hold their
            // place in time.
            if (f.isNull()) {
                phase.frames.emplace_back();
                continue;
            }
            const QJsonArray xy = f.toArray();
            if (xy.size() != 42)
                return std::nullopt;
            std::vector<Pt> points;
            for (int i = 0; i < 42; i += 2)
                points.push_back(Pt{xy[i].toDouble(), xy[i + 1].toDouble()});
            phase.frames.emplace_back(std::move(points));
        }
        rec.phases.push_back(std::move(phase));
    }
    return rec;
}

std::optional<PoseRecording> PoseRecording::course()
{
    return load(QStringLiteral(KORVANI_PRACTICE_DATA "/course-poses.json"));
}

// The pointer leads into this recording's own list, so it must not outlive it.
const PoseRecording::Phase *PoseRecording::phase(const QString &name) const
{
    for (const Phase &p : phases) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}
