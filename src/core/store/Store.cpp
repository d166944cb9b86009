#include "core/store/Store.h"

#include "platform/PlainFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>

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

// The record's JSON document; absent when it cannot be read or is not JSON.
std::optional<QJsonValue> read(const char *name)
{
    const std::optional<QByteArray> bytes = readBytes(name);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

WriteResult result(const PlainFile::Change &change)
{
    return {change.failure, change.notFlushed};
}

// Replaces the record whole once the bytes are on the disk; on any failure
// the record is as it was. A record the reader would refuse is not written.
WriteResult writeBytes(const char *name, const QByteArray &bytes)
{
    if (bytes.size() > maxRecordBytes)
        return {QStringLiteral("the record would be larger than %1 KiB").arg(maxRecordBytes / 1024), {}};
    if (const std::optional<QString> failure = PlainFile::makeFolder(folder()))
        return {QStringLiteral("the folder %1 could not be made (%2)").arg(folder(), *failure), {}};
    return result(PlainFile::replace(recordPath(name), bytes));
}

WriteResult remove(const char *name)
{
    return result(PlainFile::remove(recordPath(name)));
}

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
    for (const char *name : {"settings", "consent", "stats", "recents", "practiceDone"})
        PlainFile::removeLeftovers(recordPath(name));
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
