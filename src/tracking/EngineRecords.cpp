/*
 * Turns the script's JSON text into typed records, and a tutorial step's arguments into JSON text.
 * Reading runs inwards: the text is parsed into one object, a fresh record goes to its read
 * overload, and that pulls each member through required or optional, which call read again for the
 * member's type. The first failure travels back up as false and becomes an absent result at the
 * public functions, so a partly filled record never gets out. No state is kept between calls.
 */
#include "tracking/EngineRecords.h"

#include "platform/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

QString rawValue(EngineInstance instance)
{
    return instance == EngineInstance::present ? QStringLiteral("present") : QStringLiteral("practice");
}

std::optional<EngineInstance> engineInstanceFromRaw(const QString &raw)
{
    // Both texts must match those in rawValue, or a written instance would not read back.
    if (raw == QLatin1String("present"))
        return EngineInstance::present;
    if (raw == QLatin1String("practice"))
        return EngineInstance::practice;
    return std::nullopt;
}

namespace EngineJson {
namespace {

// Each read(value, out) accepts exactly one JSON kind and returns false on
// anything else; records read member by member with the same rules.

// A scalar of the kind StrictJson's `kind` accepts.
template<typename T, typename Kind>
bool readScalar(const QJsonValue &v, Kind kind, T &out)
{
    const auto value = kind(v);
    // This tests presence, not content, so a JSON false, 0 or empty string is still a successful
    // read.
    if (!value)
        return false;
    out = T(*value);
    return true;
}

// The destination field's C++ type picks the overload, so changing a field's type changes the JSON
// it accepts: Aim's dir goes through StrictJson::integer, Motion's dir through StrictJson::number.
bool read(const QJsonValue &v, double &out) { return readScalar(v, StrictJson::number, out); }
bool read(const QJsonValue &v, int64_t &out) { return readScalar(v, StrictJson::integer, out); }
bool read(const QJsonValue &v, bool &out) { return readScalar(v, StrictJson::boolean, out); }
bool read(const QJsonValue &v, QString &out) { return readScalar(v, StrictJson::text, out); }

// These declarations must precede the templates that call read. Argument-dependent lookup does not
// search EngineJson for types that live outside it, such as Pt or std::vector, so an overload
// declared later would not be found.
template<typename T>
bool read(const QJsonValue &v, std::vector<T> &out);

bool read(const QJsonValue &v, Pt &out);
bool read(const QJsonValue &v, EngineEvent &out);
bool read(const QJsonValue &v, Aim &out);
bool read(const QJsonValue &v, Motion &out);
bool read(const QJsonValue &v, GlyphDot &out);
bool read(const QJsonValue &v, GlyphPose &out);

// Nested lists work by recursion: segs reads each inner array through this same template. On
// failure out keeps the elements before the bad one, as when [1, 2, "x"] leaves 1 and 2, so the
// caller must discard it.
template<typename T>
bool read(const QJsonValue &v, std::vector<T> &out)
{
    if (!v.isArray())
        return false;
    const QJsonArray array = v.toArray();
    out.clear();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        T item{};
        if (!read(element, item))
            return false;
        out.push_back(std::move(item));
    }
    return true;
}

template<typename T>
bool required(const QJsonObject &o, const char *key, T &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (StrictJson::isAbsent(v))
        return false;
    return read(v, out);
}

// An absent member succeeds and leaves out empty; one of the wrong kind fails, and the enclosing
// record fails with it.
template<typename T>
bool optional(const QJsonObject &o, const char *key, std::optional<T> &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    out.reset();
    if (StrictJson::isAbsent(v))
        return true;
    T value{};
    if (!read(v, value))
        return false;
    out = std::move(value);
    return true;
}

bool read(const QJsonValue &v, Pt &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    // The chain stops at the first failing member and leaves later ones at their defaults, so the
    // caller must drop the record on false.
    return required(o, "x", out.x) && required(o, "y", out.y);
}

bool read(const QJsonValue &v, EngineEvent &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "type", out.type) && optional(o, "kind", out.kind) && optional(o, "at", out.at);
}

bool read(const QJsonValue &v, Aim &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "dir", out.dir) && required(o, "progress", out.progress) && required(o, "fired", out.fired);
}

bool read(const QJsonValue &v, Motion &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "dir", out.dir) && required(o, "speed", out.speed) && required(o, "kind", out.kind)
        && required(o, "reason", out.reason);
}

bool read(const QJsonValue &v, EngineOutput &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    // events is required, so an output with no events must still carry an empty array.
    return required(o, "phase", out.phase) && required(o, "status", out.status) && required(o, "shape", out.shape)
        && required(o, "enabled", out.enabled) && required(o, "laser", out.laser)
        && optional(o, "cursor", out.cursor) && optional(o, "spot", out.spot) && optional(o, "locked", out.locked)
        && optional(o, "aim", out.aim) && required(o, "events", out.events) && optional(o, "motion", out.motion)
        && optional(o, "scale", out.scale);
}

bool read(const QJsonValue &v, TutorialState &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "slide", out.slide) && required(o, "celebrate", out.celebrate)
        && required(o, "wrongWay", out.wrongWay) && required(o, "laserDone", out.laserDone)
        && required(o, "spotDone", out.spotDone) && required(o, "blankDone", out.blankDone)
        && required(o, "backDone", out.backDone) && required(o, "pauseDone", out.pauseDone)
        && required(o, "off", out.off) && required(o, "blank", out.blank) && required(o, "hint", out.hint)
        && required(o, "done", out.done);
}

bool read(const QJsonValue &v, GlyphDot &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "p", out.p) && required(o, "r", out.r) && optional(o, "hot", out.hot);
}

bool read(const QJsonValue &v, GlyphPose &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    return required(o, "segs", out.segs) && required(o, "dots", out.dots);
}

bool read(const QJsonValue &v, B &out)
{
    if (!v.isObject())
        return false;
    // An empty list is a successful read; bonesFrom in EngineData then puts the built-in list in
    // its place.
    return required(v.toObject(), "bones", out.bones);
}

// Here the member names are data, not field names, so no member counts as unknown: each becomes a
// key, and a single value that does not read as T fails the whole table.
template<typename T>
bool readMap(const QJsonValue &v, std::map<QString, T> &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        T value{};
        if (!read(it.value(), value))
            return false;
        out.emplace(it.key(), std::move(value));
    }
    return true;
}

std::optional<QJsonValue> parseObject(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Empty text already fails as a parse error; the second test turns away valid JSON whose top
    // level is an array.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return QJsonValue(doc.object());
}

template<typename T>
std::optional<T> readRecord(const QByteArray &text)
{
    const auto value = parseObject(text);
    T record{};
    if (!value || !read(*value, record))
        return std::nullopt;
    return record;
}

template<typename T>
std::optional<std::map<QString, T>> readTable(const QByteArray &text)
{
    // The text {} gives a present but empty table, which differs from the absent result for
    // unreadable text.
    const auto value = parseObject(text);
    std::map<QString, T> table;
    if (!value || !readMap(*value, table))
        return std::nullopt;
    return table;
}

bool finite(const Pt &pt)
{
    return std::isfinite(pt.x) && std::isfinite(pt.y);
}

} // namespace

std::optional<EngineOutput> readEngineOutput(const QByteArray &text)
{
    return readRecord<EngineOutput>(text);
}

std::optional<TutorialState> readTutorialState(const QByteArray &text)
{
    return readRecord<TutorialState>(text);
}

std::optional<GlyphTable> readGlyphTable(const QByteArray &text)
{
    return readTable<GlyphPose>(text);
}

std::optional<LightAdviceTable> readLightAdviceTable(const QByteArray &text)
{
    return readTable<QString>(text);
}

std::optional<B> readBones(const QByteArray &text)
{
    return readRecord<B>(text);
}

// Finiteness is not checked in the toJson functions. A caller that nests their results has to test
// the points first, as writeArgs does.
QJsonValue toJson(const Pt &pt)
{
    return QJsonObject{{QStringLiteral("x"), pt.x}, {QStringLiteral("y"), pt.y}};
}

QJsonValue toJson(const EngineEvent &event)
{
    QJsonObject o{{QStringLiteral("type"), event.type}};
    if (event.kind)
        o.insert(QStringLiteral("kind"), *event.kind);
    if (event.at)
        o.insert(QStringLiteral("at"), toJson(*event.at));
    return o;
}

std::optional<QByteArray> writeArgs(const Args &args)
{
    // QJsonDocument would quietly write a NaN or an infinity as null.
    if (!std::isfinite(args.now))
        return std::nullopt;
    QJsonArray events;
    for (const EngineEvent &event : args.events) {
        if (event.at && !finite(*event.at))
            return std::nullopt;
        events.append(toJson(event));
    }
    // The cast on laserHits matters where int64_t is long: QJsonValue has constructors for int,
    // qint64 and double but none for long, so the plain value would be ambiguous.
    const QJsonObject o{
        {QStringLiteral("events"), events},
        {QStringLiteral("laser"), args.laser},
        {QStringLiteral("spot"), args.spot},
        {QStringLiteral("laserHits"), qint64(args.laserHits)},
        {QStringLiteral("now"), args.now},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace EngineJson
