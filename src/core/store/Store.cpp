#include "core/store/Store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSettings>

#include <memory>

namespace Store {
namespace {

std::unique_ptr<QSettings> &handle()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

// QSettings writes its whole file to a temporary file and renames it over the
// old one (QSaveFile, flushed to disk first), so a crash in the middle of a
// write leaves the old or the new file, never a broken one.
QSettings &defaults()
{
    std::unique_ptr<QSettings> &settings = handle();
    if (!settings)
        settings = std::make_unique<QSettings>(QStringLiteral("Korvani"), QStringLiteral("Korvani"));
    return *settings;
}

// The JSON document under `key`; absent when the key is missing, holds no
// bytes, or the bytes are not JSON.
std::optional<QJsonValue> read(const char *key)
{
    const QVariant stored = defaults().value(QLatin1String(key));
    if (stored.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

// QSettings guards its file with a lock file naming the writing process. A
// writer killed between creating that file and filling it leaves it empty, and
// Qt then waits 30 s before calling it stale, freezing the main thread. A live
// writer fills it at once, so an empty one older than a second is left over.
void clearEmptyLock()
{
    const QFileInfo lock(defaults().fileName() + QStringLiteral(".lock"));
    if (lock.exists() && lock.size() == 0
        && lock.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
        QFile::remove(lock.filePath());
}

void sync()
{
    clearEmptyLock();
    defaults().sync();
}

void remove(const char *key)
{
    defaults().remove(QLatin1String(key));
    sync();
}

// Stores the document as compact JSON; a value that could not be encoded
// removes the key instead.
template<typename Json>
void write(const char *key, const std::optional<Json> &json)
{
    if (!json) {
        remove(key);
        return;
    }
    defaults().setValue(QLatin1String(key), QJsonDocument(*json).toJson(QJsonDocument::Compact));
    sync();
}

} // namespace

KorvaniSettings settings()
{
    const std::optional<QJsonValue> json = read("settings");
    return json ? KorvaniSettings::fromJson(*json) : KorvaniSettings();
}

void setSettings(const KorvaniSettings &settings)
{
    write("settings", std::optional(settings.toJson()));
}

std::optional<Consent> consent()
{
    const std::optional<QJsonValue> json = read("consent");
    std::optional<Consent> stored = json ? Consent::fromJson(*json) : std::nullopt;
    if (stored && !stored->isValid())
        return std::nullopt;
    return stored;
}

void setConsent(const std::optional<Consent> &consent)
{
    write("consent", consent ? std::optional(consent->toJson()) : std::nullopt);
}

Stats stats()
{
    const std::optional<QJsonValue> json = read("stats");
    return (json ? Stats::fromJson(*json) : std::nullopt).value_or(Stats());
}

void setStats(const Stats &stats)
{
    write("stats", std::optional(stats.toJson()));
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

void setRecents(const std::vector<RecentSession> &recents)
{
    QJsonArray array;
    for (const RecentSession &session : recents) {
        if (array.size() == maxRecents)
            break;
        const std::optional<QJsonObject> json = session.toJson();
        if (!json) {
            remove("recents");
            return;
        }
        array.append(*json);
    }
    write("recents", std::optional(array));
}

bool practiceDone()
{
    return defaults().value(QStringLiteral("practiceDone"), false).toBool();
}

void setPracticeDone(bool done)
{
    defaults().setValue(QStringLiteral("practiceDone"), done);
    sync();
}

void useFileForTesting(const QString &path)
{
    handle().reset(path.isEmpty() ? nullptr : new QSettings(path, QSettings::IniFormat));
}

} // namespace Store
