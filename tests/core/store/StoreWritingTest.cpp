#include "core/store/Store.h"

#include "platform/PlainFile.h"
#include "support/AsOtherUser.h"
#include "support/QtPrinters.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace {

RecentSession recentSession(int n, const QString &app = {})
{
    RecentSession r;
    r.app = app.isEmpty() ? QStringLiteral("Deck %1").arg(n) : app;
    r.bundleID = QStringLiteral("soffice");
    r.startedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC).addSecs(n);
    r.duration = 60 + n;
    r.gestures = n;
    return r;
}

KorvaniSettings settingsAt(int level)
{
    KorvaniSettings s;
    s.sensitivity = level;
    return s;
}

// One write of each record, with the value the test reads back.
struct RecordWrite
{
    const char *name;
    std::function<Store::WriteResult()> writeFirst;
    std::function<Store::WriteResult()> writeSecond;
    std::function<bool()> readsFirst;
    std::function<bool()> readsDefault;
};

std::vector<RecordWrite> everyRecord()
{
    return {
        {"settings", [] { return Store::setSettings(settingsAt(5)); },
         [] { return Store::setSettings(settingsAt(1)); }, [] { return Store::settings() == settingsAt(5); },
         [] { return Store::settings() == KorvaniSettings(); }},
        {"consent", [] { return Store::setConsent(Consent::madeAt(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC))); },
         [] { return Store::setConsent(Consent::now()); },
         [] { return Store::consent() && Store::consent()->at == QStringLiteral("2026-01-02T03:04:05Z"); },
         [] { return !Store::consent(); }},
        {"stats", [] { return Store::setStats(Stats{7, true}); }, [] { return Store::setStats(Stats{8, false}); },
         [] { return Store::stats() == Stats{7, true}; }, [] { return Store::stats() == Stats(); }},
        {"recents", [] { return Store::setRecents({recentSession(1), recentSession(2)}); },
         [] { return Store::setRecents({recentSession(3), recentSession(4), recentSession(5)}); },
         [] { return Store::recents().size() == 2 && Store::recents()[0].app == QStringLiteral("Deck 1"); },
         [] { return Store::recents().empty(); }},
        {"practiceDone", [] { return Store::setPracticeDone(true); }, [] { return Store::setPracticeDone(false); },
         [] { return Store::practiceDone(); }, [] { return !Store::practiceDone(); }},
    };
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

const RecordWrite &recordNamed(const std::vector<RecordWrite> &records, std::string_view name)
{
    return *std::find_if(records.begin(), records.end(), [name](const RecordWrite &r) { return r.name == name; });
}

// "recents.json kept as recents.json.unreadable", or "(none)".
QString keptText(const std::optional<Store::KeptRecord> &kept)
{
    return kept ? kept->record + QStringLiteral(" kept as ") + QFileInfo(kept->copy).fileName() : QStringLiteral("(none)");
}

// Every file and folder in `path`, hidden ones included, by name.
QStringList entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Who may read a stored record: Korvani, which keeps a copy of it; or only
// root, where it is moved aside: root's own record of mode 0600 in the user's
// folder (left by one `sudo korvani`), or the user's own of mode 000.
struct Access
{
    const char *what;
    bool asOtherUser;
    bool rootsRecord;
    mode_t mode;
};
const Access readable{"readable", false, false, 0644};
const Access rootsRecord{"root's, mode 0600", true, true, 0600};
const Access everyAccess[] = {readable, rootsRecord, {"the user's own, mode 000", true, false, 0000}};

// Gives the folder, and unless it is root's the record, to the other user,
// with the record's mode.
bool arrange(const Access &access, const QString &folder, const QString &record)
{
    if (access.asOtherUser && !(AsOtherUser::give(folder) && (access.rootsRecord || AsOtherUser::give(record))))
        return false;
    return ::chmod(QFile::encodeName(record).constData(), access.mode) == 0;
}

} // namespace

// On a full disk every write fails with the system's reason, and each
// record is still the one written before.
TEST(StoreWriting, aFullDiskFailsTheWriteAndKeepsTheOldRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TinyDisk disk(dir.filePath(QStringLiteral("disk")));
    if (disk.failure())
        GTEST_SKIP() << "a full disk cannot be made here: " << disk.failure()->toStdString();
    Store::useFolderForTesting(dir.filePath(QStringLiteral("disk/Korvani")));

    const std::vector<RecordWrite> records = everyRecord();
    for (const RecordWrite &record : records)
        ASSERT_TRUE(record.writeFirst()) << record.name << ": " << record.writeFirst().failure.value_or(QString()).toStdString();
    ASSERT_TRUE(disk.fill());

    for (const RecordWrite &record : records) {
        const Store::WriteResult result = record.writeSecond();
        EXPECT_FALSE(result) << record.name;
        EXPECT_TRUE(result.failure && result.failure->contains(QStringLiteral("No space left")))
            << record.name << ": " << result.failure.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_TRUE(record.readsFirst()) << record.name;
    }
    // Nothing half-written is left beside the records.
    EXPECT_EQ(QDir(Store::folder()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), records.size());
    Store::useFolderForTesting({});
}

// When the folder cannot be flushed after the rename, the record already holds
// the new value: the write says so, and only warns that a power cut may undo
// it. A removal flushes the folder as well.
TEST(StoreWriting, aFolderThatCannotBeFlushedLeavesTheNewRecordAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Store::useFolderForTesting(dir.path());
    PlainFile::useFolderFlushForTesting([](int) {
        errno = EIO;
        return -1;
    });
    for (const RecordWrite &record : everyRecord()) {
        const Store::WriteResult result = record.writeFirst();
        EXPECT_TRUE(result) << record.name;
        EXPECT_EQ(result.notFlushed, QStringLiteral("Input/output error")) << record.name;
        EXPECT_TRUE(record.readsFirst()) << record.name;
    }
    const Store::WriteResult removed = Store::setConsent(std::nullopt);
    EXPECT_TRUE(removed);
    EXPECT_EQ(removed.notFlushed, QStringLiteral("Input/output error"));
    EXPECT_FALSE(Store::consent());

    // Nothing to remove: nothing to flush either.
    const Store::WriteResult none = Store::setConsent(std::nullopt);
    EXPECT_TRUE(none);
    EXPECT_FALSE(none.notFlushed);
    PlainFile::useFolderFlushForTesting(nullptr);
    Store::useFolderForTesting({});
}

// What a write cut short by a crash left beside the records goes at start:
// only hidden files of Korvani's own naming. Every name a person may give a
// file beside a record stays, old-style leftovers of six letters included.
TEST(StoreWriting, onlyKorvanisOwnLeftoversAreRemovedAtStart)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    Store::useFolderForTesting(dir.path());
    ASSERT_TRUE(Store::setStats(Stats{3, false}));
    const auto make = [&dir](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("{") == 1;
    };
    const QStringList leftovers = {
        QStringLiteral(".settings.json.korvani-a8Zk0Q"), QStringLiteral(".consent.json.korvani-000000"),
        QStringLiteral(".stats.json.korvani-XyZ123"),    QStringLiteral(".recents.json.korvani-qwErTy"),
        QStringLiteral(".practiceDone.json.korvani-AAAAAA"),
    };
    const QStringList persons = {
        QStringLiteral("settings.json.backup"),    QStringLiteral("consent.json.backup"),
        QStringLiteral("stats.json.before"),       QStringLiteral("recents.json.orig01"),
        QStringLiteral("settings.json.a8Zk0Q"),    QStringLiteral("practiceDone.json.AAAAAA"),
        QStringLiteral("recents.json.unreadable"), QStringLiteral("notes.json.a8Zk0Q"),
        QStringLiteral(".settings.json.a8Zk0Q"),   QStringLiteral(".settings.json.korvani-a8Zk0"),
        QStringLiteral(".settings.json.korvani-a8Zk0Q1"), QStringLiteral(".settings.json.korvani-a8Zk-Q"),
        QStringLiteral("settings.json.korvani-a8Zk0Q"),   QStringLiteral(".notes.json.korvani-a8Zk0Q"),
        QStringLiteral("settings.json"),           QStringLiteral("Korvani.conf"),
    };
    for (const QString &name : leftovers + persons)
        ASSERT_TRUE(make(name)) << name.toStdString();
    // A link in a leftover's place stays, and so does what it points to.
    const QString target = outside.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral(".recents.json.korvani-Linked"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".consent.json.korvani-Folder")));

    Store::removeLeftovers();
    QStringList expected = persons;
    expected << QStringLiteral("stats.json") << QStringLiteral(".recents.json.korvani-Linked")
             << QStringLiteral(".consent.json.korvani-Folder");
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name),
              expected);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(Store::stats(), (Stats{3, false}));
    Store::useFolderForTesting({});
}

// A record that is a link, or anything but a plain file, is never written
// through or replaced: the write fails and what is there stays as it was.
TEST(StoreWriting, neverWritesThroughALinkOrOverSomethingElse)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    Store::useFolderForTesting(dir.path());
    const QString fifo = outside.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = outside.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's file\n");
    }

    enum class Thing { linkToFifo, linkToFile, fifo, folder };
    for (const RecordWrite &record : everyRecord()) {
        for (const Thing thing : {Thing::linkToFifo, Thing::linkToFile, Thing::fifo, Thing::folder}) {
            const QString path = dir.filePath(QLatin1String(record.name) + QStringLiteral(".json"));
            const QByteArray local = QFile::encodeName(path);
            switch (thing) {
            case Thing::linkToFifo:
                ASSERT_TRUE(QFile::link(fifo, path));
                break;
            case Thing::linkToFile:
                ASSERT_TRUE(QFile::link(file, path));
                break;
            case Thing::fifo:
                ASSERT_EQ(::mkfifo(local.constData(), 0600), 0);
                break;
            case Thing::folder:
                ASSERT_TRUE(QDir().mkdir(path));
                break;
            }
            const Store::WriteResult result = record.writeFirst();
            EXPECT_FALSE(result) << record.name << " " << int(thing);
            EXPECT_TRUE(result.failure && !result.failure->isEmpty()) << record.name << " " << int(thing);
            EXPECT_TRUE(record.readsDefault()) << record.name << " " << int(thing);

            struct stat status = {};
            ASSERT_EQ(::lstat(local.constData(), &status), 0) << record.name << " " << int(thing);
            switch (thing) {
            case Thing::linkToFifo:
            case Thing::linkToFile:
                EXPECT_TRUE(S_ISLNK(status.st_mode)) << record.name;
                break;
            case Thing::fifo:
                EXPECT_TRUE(S_ISFIFO(status.st_mode)) << record.name;
                break;
            case Thing::folder:
                EXPECT_TRUE(S_ISDIR(status.st_mode)) << record.name;
                break;
            }
            QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir(path).removeRecursively()
                                                                     : QFile::remove(path);
        }
    }
    struct stat fifoStatus = {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &fifoStatus), 0);
    EXPECT_TRUE(S_ISFIFO(fifoStatus.st_mode));
    EXPECT_EQ(fileBytes(file), "someone else's file\n");
    Store::useFolderForTesting({});
}

// Whatever the texts, a record is written only in a form the reader takes
// back: long names are cut, and the record stays under the reader's limit.
TEST(StoreWriting, whatIsWrittenCanAlwaysBeReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Store::useFolderForTesting(dir.path());

    // A window class of 70,000 characters, with characters JSON escapes.
    const QString huge = QString(70'000, QLatin1Char('\x01'));
    std::vector<RecentSession> list;
    for (int i = 0; i < Store::maxRecents; ++i) {
        RecentSession s = recentSession(i, huge);
        s.bundleID = huge;
        list.push_back(s);
    }
    ASSERT_TRUE(Store::setRecents(list));
    EXPECT_LE(QFileInfo(dir.filePath(QStringLiteral("recents.json"))).size(), Store::maxRecordBytes);
    const std::vector<RecentSession> read = Store::recents();
    ASSERT_EQ(read.size(), list.size());
    EXPECT_EQ(read[0].app, huge.left(RecentSession::maxAppLength));
    EXPECT_EQ(read[0].bundleID, huge.left(RecentSession::maxIdentifierLength));

    // A cut never splits a character in two.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\x89").repeated(RecentSession::maxAppLength);
    ASSERT_TRUE(Store::setRecents({recentSession(1, emoji)}));
    const QString cut = Store::recents().at(0).app;
    EXPECT_LE(cut.size(), RecentSession::maxAppLength);
    EXPECT_FALSE(cut.back().isHighSurrogate());
    EXPECT_TRUE(emoji.startsWith(cut));

    KorvaniSettings settings;
    settings.cameraID = huge;
    settings.display = QStringLiteral("id:") + huge;
    ASSERT_TRUE(Store::setSettings(settings));
    EXPECT_LE(QFileInfo(dir.filePath(QStringLiteral("settings.json"))).size(), Store::maxRecordBytes);
    const KorvaniSettings back = Store::settings();
    EXPECT_EQ(back.cameraID->size(), KorvaniSettings::maxTextLength);
    EXPECT_EQ(back.display.size(), KorvaniSettings::maxTextLength);
    Store::useFolderForTesting({});
}

// Each stored number is read into its valid range or the record (or the
// recent entry) is refused; the edges of the range read back as written.
TEST(StoreWriting, numbersOutOfRangeAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Store::useFolderForTesting(dir.path());
    auto store = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name) + QStringLiteral(".json")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    };

    struct StatsCase
    {
        QByteArray stored;
        Stats expected;
    };
    const StatsCase stats[] = {
        {R"({"goodSessions":9223372036854775807,"reviewDone":true})",
         Stats{std::numeric_limits<qint64>::max(), true}},
        {R"({"goodSessions":0,"reviewDone":true})", Stats{0, true}},
        {R"({"goodSessions":-1,"reviewDone":true})", Stats()},
        {R"({"goodSessions":-9223372036854775808,"reviewDone":true})", Stats()},
    };
    for (const StatsCase &c : stats) {
        store("stats", c.stored);
        EXPECT_EQ(Store::stats(), c.expected) << c.stored.constData();
    }

    const QByteArray id = R"("id":"6f1c1c43-3f0e-4bb5-9a55-0b1f3c3a1e11","app":"Deck")";
    struct RecentCase
    {
        QByteArray fields;
        bool kept;
    };
    const RecentCase recents[] = {
        {R"("startedAt":794412429,"duration":60,"gestures":3)", true},
        {R"("startedAt":-978307200,"duration":0,"gestures":0)", true},  // 1970
        {R"("startedAt":-978307201,"duration":60,"gestures":3)", false}, // before 1970
        {R"("startedAt":1e14,"duration":60,"gestures":3)", false},
        {R"("startedAt":-1e14,"duration":60,"gestures":3)", false},
        {R"("startedAt":794412429,"duration":-1,"gestures":3)", false},
        {R"("startedAt":794412429,"duration":1e300,"gestures":3)", false},
        {R"("startedAt":794412429,"duration":60,"gestures":-1)", false},
        // Counts up to the largest a double holds exactly, so views show them as stored.
        {R"("startedAt":794412429,"duration":60,"gestures":9007199254740991)", true},
        {R"("startedAt":794412429,"duration":60,"gestures":9007199254740992)", false},
        {R"("startedAt":794412429,"duration":60,"gestures":9223372036854775807)", false},
    };
    for (const RecentCase &c : recents) {
        store("recents", "[{" + id + "," + c.fields + "}]");
        EXPECT_EQ(Store::recents().size(), c.kept ? 1u : 0u) << c.fields.constData();
    }
    Store::useFolderForTesting({});
}

// A record that is there but cannot be read whole (Python's NaN, a cut-short
// text, the wrong shape, an entry refused, too large) is kept beside it, bytes
// and all, before a write replaces it: once, and told once. A record read
// whole, or nothing to lose, is replaced without a copy. One Korvani may not
// read at all is moved aside, whatever it holds, and the write goes through
// with a record Korvani reads back.
TEST(StoreWriting, aRecordThatCannotBeReadIsKeptBesideItBeforeItIsReplaced)
{
    const QByteArray stats = R"({"goodSessions":4,"reviewDone":true})";
    const QByteArray one = QJsonDocument(*recentSession(1).toJson()).toJson(QJsonDocument::Compact);
    QByteArray twelve = "[";
    for (int n = 0; n < 12; ++n)
        twelve += QJsonDocument(*recentSession(n).toJson()).toJson(QJsonDocument::Compact) + (n < 11 ? "," : "]");
    const struct
    {
        const char *name;
        QByteArray stored;
        bool kept;
    } cases[] = {
        {"recents", "NaN", true},
        {"recents", "[" + one + R"(,{"app":"Deck"}])", true},
        {"recents", R"({"recents":[]})", true},
        {"stats", R"({"goodSessions":4})", true},
        {"stats", stats + QByteArray(Store::maxRecordBytes, ' '), true},
        // Too large to copy at no cost: moved aside like one Korvani may not read.
        {"stats", stats + QByteArray(2 * 1024 * 1024, ' '), true},
        {"settings", "[3]", true},
        {"settings", R"({"hud":fal)", true},
        {"consent", "{", true},
        {"practiceDone", "yes", true},
        // Read whole: a setting out of range falls back on its own, a consent
        // of another version is Korvani's to replace, recents beyond eight
        // are cut by design; an empty file holds nothing.
        {"settings", R"({"sensitivity":"high"})", false},
        {"consent", R"({"version":2,"at":"2026-03-05T14:07:09Z"})", false},
        {"recents", twelve, false},
        {"stats", "", false},
        {"practiceDone", "true\n", false},
    };
    const std::vector<RecordWrite> records = everyRecord();
    for (const Access &access : everyAccess) {
        if (access.asOtherUser && ::geteuid() != 0)
            continue;
        for (const auto &c : cases) {
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            Store::useFolderForTesting(dir.path());
            const QString record = QLatin1String(c.name) + QStringLiteral(".json");
            store(dir.filePath(record), c.stored);
            ASSERT_TRUE(arrange(access, dir.path(), dir.filePath(record))) << access.what;
            const RecordWrite &write = recordNamed(records, c.name);
            const std::string what =
                std::string(c.name) + " holding " + c.stored.left(40).toStdString() + ", " + access.what;
            const bool kept = c.kept || access.asOtherUser;

            std::optional<AsOtherUser> user;
            if (access.asOtherUser)
                ASSERT_TRUE(user.emplace().active());
            const Store::WriteResult first = write.writeFirst();
            EXPECT_TRUE(first) << what << ": " << first.failure.value_or(QString()).toStdString();
            EXPECT_TRUE(write.readsFirst()) << what;
            const QString copy = record + QStringLiteral(".unreadable");
            EXPECT_EQ(keptText(first.kept), kept ? record + QStringLiteral(" kept as ") + copy : QStringLiteral("(none)"))
                << what;
            // The next write replaces a record read whole: nothing more is kept.
            EXPECT_EQ(keptText(write.writeSecond().kept), QStringLiteral("(none)")) << what;
            user.reset();

            if (kept && first.kept) {
                EXPECT_EQ(first.kept->copy, dir.filePath(copy)) << what;
                EXPECT_EQ(fileBytes(dir.filePath(copy)), c.stored) << what;
            }
            EXPECT_EQ(entries(dir.path()), (kept ? QStringList{record, copy} : QStringList{record})) << what;
        }
    }
    Store::useFolderForTesting({});
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can meet a record as another user does";
}

// A new record keeps the old one's permissions, yet its owner can always read
// and write it: one written with mode 000 is a record Korvani cannot read
// back.
TEST(StoreWriting, aNewRecordIsAlwaysReadableAndWritableByItsOwner)
{
    const struct
    {
        mode_t before;
        mode_t after;
    } cases[] = {{0644, 0644}, {0640, 0640}, {0464, 0664}, {0400, 0600}, {0200, 0600}, {0000, 0600}};
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Store::useFolderForTesting(dir.path());
        const QByteArray path = QFile::encodeName(dir.filePath("stats.json"));
        ASSERT_TRUE(Store::setStats(Stats{1, false}));
        ASSERT_EQ(::chmod(path.constData(), c.before), 0);
        ASSERT_TRUE(Store::setStats(Stats{2, false}));
        struct stat status = {};
        ASSERT_EQ(::stat(path.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.after) << std::oct << c.before;
    }
    Store::useFolderForTesting({});
}

// The copy never takes a name that is there already, a person's file or a
// link; and a removal keeps the record as a write does.
TEST(StoreWriting, aKeptCopyTakesTheFirstFreeNameAndReplacesNothing)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    ASSERT_TRUE(dir.isValid() && outside.isValid());
    Store::useFolderForTesting(dir.path());
    store(dir.filePath("consent.json"), "NaN");
    store(dir.filePath("consent.json.unreadable"), "a person's own notes");
    ASSERT_TRUE(QFile::link(outside.filePath("gone"), dir.filePath("consent.json.unreadable-2")));

    const Store::WriteResult removed = Store::setConsent(std::nullopt);
    EXPECT_TRUE(removed);
    EXPECT_EQ(keptText(removed.kept), QStringLiteral("consent.json kept as consent.json.unreadable-3"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"consent.json.unreadable", "consent.json.unreadable-2",
                                                "consent.json.unreadable-3"}));
    EXPECT_EQ(fileBytes(dir.filePath("consent.json.unreadable")), "a person's own notes");
    EXPECT_EQ(fileBytes(dir.filePath("consent.json.unreadable-3")), "NaN");
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone")));
    Store::useFolderForTesting({});
}

// At start each record that cannot be read is kept and named once; the next
// start, and the write that replaces it, find it kept and say nothing. The
// copy is a file of its own: mending the record in an editor that writes in
// place leaves the copy as it was.
TEST(StoreWriting, theStartKeepsWhatCannotBeReadAndSaysItOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Store::useFolderForTesting(dir.path());
    store(dir.filePath("recents.json"), "NaN");
    store(dir.filePath("stats.json"), R"({"goodSessions":4})");
    ASSERT_TRUE(Store::setSettings(settingsAt(4)));

    const Store::RecordCheck check = Store::checkRecords();
    QStringList said;
    for (const Store::KeptRecord &record : check.kept)
        said << keptText(record);
    EXPECT_EQ(said, (QStringList{"stats.json kept as stats.json.unreadable",
                                 "recents.json kept as recents.json.unreadable"}));
    EXPECT_TRUE(check.notKept.empty());
    EXPECT_TRUE(Store::checkRecords().kept.empty());
    EXPECT_TRUE(Store::recents().empty());

    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("recents.json")).constData(), &status), 0);
    EXPECT_EQ(status.st_nlink, 1u);
    store(dir.filePath("recents.json"), "[]");
    EXPECT_EQ(fileBytes(dir.filePath("recents.json.unreadable")), "NaN");

    EXPECT_EQ(keptText(Store::setRecents({recentSession(1)}).kept), QStringLiteral("(none)"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"recents.json", "recents.json.unreadable", "settings.json",
                                                "stats.json", "stats.json.unreadable"}));
    EXPECT_EQ(fileBytes(dir.filePath("recents.json.unreadable")), "NaN");
    Store::useFolderForTesting({});
}

// A copy that did not reach the disk keeps nothing, nor does a record moved
// aside whose folder was not flushed (it goes back): the record is not
// replaced, the start says why, and so does the write.
TEST(StoreWriting, aRecordThatCannotBeKeptIsNotReplaced)
{
    for (const Access &access : {readable, rootsRecord}) {
        if (access.asOtherUser && ::geteuid() != 0)
            continue;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Store::useFolderForTesting(dir.path());
        store(dir.filePath("recents.json"), "NaN");
        ASSERT_TRUE(arrange(access, dir.path(), dir.filePath("recents.json"))) << access.what;
        PlainFile::useFolderFlushForTesting([](int) {
            errno = EIO;
            return -1;
        });
        std::optional<AsOtherUser> user;
        if (access.asOtherUser)
            ASSERT_TRUE(user.emplace().active());
        const Store::RecordCheck check = Store::checkRecords();
        const Store::WriteResult result = Store::setRecents({recentSession(1)});
        user.reset();
        PlainFile::useFolderFlushForTesting(nullptr);

        EXPECT_TRUE(check.kept.empty()) << access.what;
        ASSERT_EQ(check.notKept.size(), 1u) << access.what;
        EXPECT_EQ(check.notKept[0].record + QStringLiteral(": ") + check.notKept[0].reason,
                  QStringLiteral("recents.json: Input/output error"))
            << access.what;
        EXPECT_FALSE(result) << access.what;
        EXPECT_EQ(result.failure,
                  QStringLiteral("recents.json could not be read, and no copy of it could be kept: Input/output error"))
            << access.what;
        EXPECT_EQ(keptText(result.kept), QStringLiteral("(none)")) << access.what;
        EXPECT_EQ(entries(dir.path()), QStringList{"recents.json"}) << access.what;
        EXPECT_EQ(fileBytes(dir.filePath("recents.json")), "NaN") << access.what;
    }
    Store::useFolderForTesting({});
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can meet a record as another user does";
}
