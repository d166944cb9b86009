#include "core/store/Store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// file of at most maxRecordBytes. Opened without blocking, so that a FIFO
// in its place cannot hold the main thread, and checked on the open file.
std::optional<QByteArray> readBytes(const char *name)
{
    const int fd = ::open(QFile::encodeName(recordPath(name)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxRecordBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // The file may have grown since the check.
    const QByteArray bytes = file.read(maxRecordBytes + 1);
    if (bytes.size() > maxRecordBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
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

// Written beside the record, flushed to disk and renamed over it; false when
// any step fails, and the record is then as it was.
bool writeBytes(const char *name, const QByteArray &bytes)
{
    if (!QDir().mkpath(folder()))
        return false;
    QSaveFile file(recordPath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without a commit the new file is dropped.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool remove(const char *name)
{
    return ::unlink(QFile::encodeName(recordPath(name)).constData()) == 0 || errno == ENOENT;
}

// Stores the document as compact JSON; a value that could not be encoded
// removes the record instead, and the write counts as failed.
template<typename Json>
bool write(const char *name, const std::optional<Json> &json)
{
    if (!json) {
        remove(name);
        return false;
    }
    return writeBytes(name, QJsonDocument(*json).toJson(QJsonDocument::Compact));
}

} // namespace

QString folder()
{
    if (!testingFolder().isEmpty())
        return testingFolder();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Korvani");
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

bool setSettings(const KorvaniSettings &settings)
{
    return write("settings", std::optional(settings.toJson()));
}

std::optional<Consent> consent()
{
    const std::optional<QJsonValue> json = read("consent");
    std::optional<Consent> stored = json ? Consent::fromJson(*json) : std::nullopt;
    if (stored && !stored->isValid())
        return std::nullopt;
    return stored;
}

bool setConsent(const std::optional<Consent> &consent)
{
    if (!consent)
        return remove("consent");
    return write("consent", std::optional(consent->toJson()));
}

Stats stats()
{
    const std::optional<QJsonValue> json = read("stats");
    return (json ? Stats::fromJson(*json) : std::nullopt).value_or(Stats());
}

bool setStats(const Stats &stats)
{
    return write("stats", std::optional(stats.toJson()));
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

bool setRecents(const std::vector<RecentSession> &recents)
{
    QJsonArray array;
    for (const RecentSession &session : recents) {
        if (array.size() == maxRecents)
            break;
        const std::optional<QJsonObject> json = session.toJson();
        if (!json)
            return write("recents", std::optional<QJsonArray>());
        array.append(*json);
    }
    return write("recents", std::optional(array));
}

bool practiceDone()
{
    const std::optional<QByteArray> bytes = readBytes("practiceDone");
    return bytes && bytes->trimmed() == "true";
}

bool setPracticeDone(bool done)
{
    return writeBytes("practiceDone", done ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

} // namespace Store
