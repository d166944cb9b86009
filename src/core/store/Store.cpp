#include "core/store/Store.h"

#include "platform/PlainFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <string_view>

namespace Store {
namespace {

QString &testingFolder()
{
    static QString path;
    return path;
}

QString recordPath(const char *name)
{
    return folder() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".json");
}

// The record's bytes; absent when it is missing or is anything but a plain
// file of at most maxRecordBytes (a FIFO in its place cannot hold the main
// thread).
std::optional<QByteArray> readBytes(const char *name)
{
    return PlainFile::read(recordPath(name), maxRecordBytes);
}

// The JSON document; absent when the bytes are not JSON.
std::optional<QJsonValue> parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

// The record's JSON document; absent when it cannot be read or is not JSON.
std::optional<QJsonValue> read(const char *name)
{
    const std::optional<QByteArray> bytes = readBytes(name);
    return bytes ? parse(*bytes) : std::nullopt;
}

// Whether the stored bytes are read whole, so that writing the record anew
// loses nothing stored there. Settings are read field by field, so any
// object will do; a consent of another version is Korvani's own, meant to be
// replaced; recents beyond eight are cut by design.
bool readsWhole(std::string_view name, const QByteArray &bytes)
{
    if (name == "practiceDone") {
        const QByteArray word = bytes.trimmed();
        return word == "true" || word == "false";
    }
    const std::optional<QJsonValue> json = parse(bytes);
    if (!json)
        return false;
    if (name == "settings")
        return json->isObject();
    if (name == "consent")
        return Consent::fromJson(*json).has_value();
    if (name == "stats")
        return Stats::fromJson(*json).has_value();
    const QJsonArray array = json->toArray();
    return json->isArray() && std::all_of(array.begin(), array.end(), [](const QJsonValue &entry) {
        return RecentSession::fromJson(entry).has_value();
    });
}

// What keeping a record that cannot be read came to.
struct Keeping
{
    std::optional<KeptRecord> made;
    std::optional<NotKept> notKept;
};

// Why a write of a record that cannot be kept is refused.
QString refusal(const NotKept &notKept)
{
    return QStringLiteral("%1 could not be read, and no copy of it could be kept: %2")
        .arg(notKept.record, notKept.reason);
}

// Keeps the record under a name of its own when it is a plain file that
// cannot be read whole (too large, refused by its reader, or one Korvani may
// not open).
Keeping keepIfUnreadable(const char *name)
{
    const QString path = recordPath(name);
    const std::optional<QByteArray> bytes = readBytes(name);
    // An empty file holds nothing to lose.
    if (bytes && (bytes->trimmed().isEmpty() || readsWhole(name, *bytes)))
        return {};
    // Nothing there, or a link, FIFO or folder, which no write replaces.
    if (!bytes && !PlainFile::isPlain(path, std::numeric_limits<qint64>::max()))
        return {};
    const QString record = QFileInfo(path).fileName();
    const PlainFile::Kept kept = PlainFile::keep(path, path + QStringLiteral(".unreadable"));
    if (!kept.path)
        return {{}, NotKept{record, kept.failure.value_or(QString())}};
    if (!kept.made)
        return {};
    return {KeptRecord{record, *kept.path}, {}};
}

WriteResult result(const PlainFile::Change &change, const Keeping &keeping)
{
    return {change.failure, change.notFlushed, keeping.made};
}

// Replaces the record whole once the bytes are on the disk; on any failure
// the record is as it was. A record the reader would refuse is not written.
WriteResult writeBytes(const char *name, const QByteArray &bytes)
{
    if (bytes.size() > maxRecordBytes)
        return {QStringLiteral("the record would be larger than %1 KiB").arg(maxRecordBytes / 1024), {}};
    if (const std::optional<QString> failure = PlainFile::makeFolder(folder()))
        return {QStringLiteral("the folder %1 could not be made (%2)").arg(folder(), *failure), {}};
    const Keeping keeping = keepIfUnreadable(name);
    if (keeping.notKept)
        return {refusal(*keeping.notKept), {}};
    return result(PlainFile::replace(recordPath(name), bytes), keeping);
}

WriteResult remove(const char *name)
{
    const Keeping keeping = keepIfUnreadable(name);
    if (keeping.notKept)
        return {refusal(*keeping.notKept), {}};
    return result(PlainFile::remove(recordPath(name)), keeping);
}

constexpr const char *recordNames[] = {"settings", "consent", "stats", "recents", "practiceDone"};

// Stores the document as compact JSON.
template<typename Json>
WriteResult write(const char *name, const Json &json)
{
    return writeBytes(name, QJsonDocument(json).toJson(QJsonDocument::Compact));
}

} // namespace

QString folder()
{
    if (!testingFolder().isEmpty())
        return testingFolder();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Korvani");
}

void removeLeftovers()
{
    for (const char *name : recordNames)
        PlainFile::removeLeftovers(recordPath(name));
}

RecordCheck checkRecords()
{
    RecordCheck check;
    for (const char *name : recordNames) {
        const QString path = recordPath(name);
        if (QFileInfo(path).isSymLink())
            check.linked << QFileInfo(path).fileName();
        Keeping keeping = keepIfUnreadable(name);
        if (keeping.made)
            check.kept.push_back(std::move(*keeping.made));
        if (keeping.notKept)
            check.notKept.push_back(std::move(*keeping.notKept));
    }
    return check;
}

void useFolderForTesting(const QString &path)
{
    testingFolder() = path;
}

KorvaniSettings settings()
{
    const std::optional<QJsonValue> json = read("settings");
    return json ? KorvaniSettings::fromJson(*json) : KorvaniSettings();
}

WriteResult setSettings(const KorvaniSettings &settings)
{
    return write("settings", settings.toJson());
}

std::optional<Consent> consent()
{
    const std::optional<QJsonValue> json = read("consent");
    std::optional<Consent> stored = json ? Consent::fromJson(*json) : std::nullopt;
    if (stored && !stored->isValid())
        return std::nullopt;
    return stored;
}

WriteResult setConsent(const std::optional<Consent> &consent)
{
    if (!consent)
        return remove("consent");
    return write("consent", consent->toJson());
}

Stats stats()
{
    const std::optional<QJsonValue> json = read("stats");
    return (json ? Stats::fromJson(*json) : std::nullopt).value_or(Stats());
}

WriteResult setStats(const Stats &stats)
{
    return write("stats", stats.toJson());
}

std::vector<RecentSession> recents()
{
    const std::optional<QJsonValue> json = read("recents");
    if (!json || !json->isArray())
        return {};
    const QJsonArray array = json->toArray();
    std::vector<RecentSession> list;
    // An entry that cannot be read is left out, so the next write keeps the
    // others; the list is cut only after every entry has been tried.
    for (const QJsonValue &element : array) {
        if (std::optional<RecentSession> session = RecentSession::fromJson(element))
            list.push_back(std::move(*session));
    }
    if (list.size() > maxRecents)
        list.resize(maxRecents);
    return list;
}

WriteResult setRecents(const std::vector<RecentSession> &recents)
{
    // An entry that cannot be encoded is left out and costs no other, as
    // when reading.
    QJsonArray array;
    for (const RecentSession &session : recents) {
        if (array.size() == maxRecents)
            break;
        if (const std::optional<QJsonObject> json = session.toJson())
            array.append(*json);
    }
    return write("recents", array);
}

bool practiceDone()
{
    const std::optional<QByteArray> bytes = readBytes("practiceDone");
    return bytes && bytes->trimmed() == "true";
}

WriteResult setPracticeDone(bool done)
{
    return writeBytes("practiceDone", done ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

} // namespace Store
