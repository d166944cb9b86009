#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The values exchanged with the gesture engine script as JSON objects whose
// member names are exactly the field names.

struct Pt
{
    double x = 0;
    double y = 0;
    bool operator==(const Pt &) const = default;
};

struct EngineEvent
{
    QString type;
    std::optional<QString> kind;
    std::optional<Pt> at;
    bool operator==(const EngineEvent &) const = default;
};

struct Aim
{
    int64_t dir = 0;
    double progress = 0;
    bool fired = false;
    bool operator==(const Aim &) const = default;
};

struct Motion
{
    double dir = 0;
    double speed = 0;
    QString kind;
    QString reason;
    bool operator==(const Motion &) const = default;
};

struct EngineOutput
{
    QString phase;
    QString status;
    QString shape;
    bool enabled = false;
    bool laser = false;
    std::optional<Pt> cursor;
    std::optional<Pt> spot;
    std::optional<Pt> locked;
    std::optional<Aim> aim;
    std::vector<EngineEvent> events;
    std::optional<Motion> motion;
    std::optional<double> scale;
    bool operator==(const EngineOutput &) const = default;
};

struct TutorialState
{
    int64_t slide = 1;
    bool celebrate = false;
    bool wrongWay = false;
    bool laserDone = false;
    bool spotDone = false;
    bool blankDone = false;
    bool backDone = false;
    bool pauseDone = false;
    bool off = false;
    bool blank = false;
    QString hint;
    bool done = false;
    bool operator==(const TutorialState &) const = default;

    // Slide 1, every flag false, an empty hint.
    static TutorialState start() { return {}; }
};

struct GlyphDot
{
    Pt p;
    QString r;
    std::optional<bool> hot;
};

struct GlyphPose
{
    std::vector<std::vector<Pt>> segs;
    std::vector<GlyphDot> dots;
};

// Which of the script's two independent gesture states a call addresses.
enum class EngineInstance { present, practice };

QString rawValue(EngineInstance instance);
// Exact, case-sensitive; any other text names no instance.
std::optional<EngineInstance> engineInstanceFromRaw(const QString &raw);

// The argument of one tutorial step; every member is always written.
struct Args
{
    std::vector<EngineEvent> events;
    bool laser = false;
    bool spot = false;
    int64_t laserHits = 0;
    double now = 0;
};

// The bones payload: index pairs into the 21 hand points.
struct B
{
    std::vector<std::vector<int64_t>> bones;
};

using GlyphTable = std::map<QString, GlyphPose>;
using LightAdviceTable = std::map<QString, QString>;

// Strict readers: the text must hold one JSON object; a required member that
// is missing, null or of the wrong kind, or an optional member of the wrong
// kind, anywhere inside, makes the whole result absent. Unknown members are
// ignored.
namespace EngineJson {

std::optional<EngineOutput> readEngineOutput(const QByteArray &text);
std::optional<TutorialState> readTutorialState(const QByteArray &text);
std::optional<GlyphTable> readGlyphTable(const QByteArray &text);
std::optional<LightAdviceTable> readLightAdviceTable(const QByteArray &text);
std::optional<B> readBones(const QByteArray &text);

// Absent optional fields are left out; a NaN or infinite number anywhere
// makes the whole write fail.
std::optional<QByteArray> writeArgs(const Args &args);

// The JSON form of single records, exposed for callers that nest them.
QJsonValue toJson(const Pt &pt);
QJsonValue toJson(const EngineEvent &event);

} // namespace EngineJson
