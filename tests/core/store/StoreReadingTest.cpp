/*
 * Checks how Store turns its JSON record files into values and back, mostly by writing raw bytes
 * to a record and comparing what Store reads with an expected value. Each StoreTest gets a
 * temporary folder and points Store at it, so the helpers and Store work on the same files. The
 * tests show how much a bad part costs: one field in the settings, one entry in the recents, the
 * whole record in the consent and the stats. Writes are checked through their return value, by
 * reading back and by looking at the stored JSON.
 */
#include "core/store/Store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <sys/stat.h>

namespace {

class StoreTest : public ::testing::Test
{
protected:
    // The folder is state shared by every Store call, so it is set before each test and given up
    // in TearDown; otherwise one test's folder would carry over into the next.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Store::useFolderForTesting(dir.path());
    }
    void TearDown() override { Store::useFolderForTesting({}); }

    QString recordPath(const QString &key) const { return dir.filePath(key + QStringLiteral(".json")); }
    // What another writer (or an older version) left in the record's file.
    void storeRaw(const QString &key, const QByteArray &bytes)
    {
        QFile file(recordPath(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The record's file as it stands; absent when there is none.
    std::optional<QByteArray> raw(const QString &key)
    {
        QFile file(recordPath(key));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    // A missing or malformed record gives a null document, so look-ups in it yield empty values
    // and the expectation on them fails.
    QJsonDocument rawJson(const QString &key) { return QJsonDocument::fromJson(raw(key).value_or(QByteArray())); }
    // Cuts the record's text short, inside a quoted string.
    void damage(const QString &key)
    {
        // The text must hold a quote to cut at, so this suits a record such as consent but not
        // practiceDone, whose text is a bare true.
        const QByteArray text = raw(key).value_or(QByteArray());
        storeRaw(key, text.left(text.lastIndexOf('"')));
    }

    QTemporaryDir dir;
};

// Starts from the defaults, so an expected value names only the fields that differ from them.
KorvaniSettings with(const std::function<void(KorvaniSettings &)> &change)
{
    KorvaniSettings s;
    change(s);
    return s;
}

// Different n give sessions that can be told apart: session(1) is "Deck 1", starts at
// 14:07:10.250, lasts 62.5 and has 1 gesture. The quarter second shows whether fractions survive
// storing.
RecentSession session(int n)
{
    RecentSession r;
    r.app = QStringLiteral("Deck %1").arg(n);
    r.bundleID = QStringLiteral("soffice");
    r.startedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 250), Qt::UTC).addSecs(n);
    r.duration = 61.5 + n;
    r.gestures = n;
    return r;
}

} // namespace

TEST_F(StoreTest, nothingStoredGivesEveryDefault)
{
    EXPECT_EQ(Store::settings(), KorvaniSettings());
    EXPECT_EQ(Store::consent(), std::nullopt);
    EXPECT_EQ(Store::stats(), Stats());
    EXPECT_TRUE(Store::recents().empty());
    EXPECT_FALSE(Store::practiceDone());

    // The comparison with KorvaniSettings() above would hold whatever the defaults were; these
    // lines pin the values themselves.
    const KorvaniSettings d;
    EXPECT_EQ(d.sensitivity, 3);
    EXPECT_EQ(d.laserColor, "#e5322d");
    EXPECT_EQ(d.nextKey, NextKey::arrowRight);
    EXPECT_TRUE(d.hud);
    EXPECT_FALSE(d.swipes);
    EXPECT_EQ(d.controlMode, ControlMode::smart);
    EXPECT_EQ(d.display, "auto");
    EXPECT_EQ(d.cameraID, std::nullopt);
    EXPECT_TRUE(d.hideOnStart);
}

TEST_F(StoreTest, settingsAreReadFieldByField)
{
    // Every field except sensitivity, each with a value other than its default and without the
    // outer braces, so a case can put a good or bad sensitivity in front and show that the rest is
    // still read.
    const QByteArray others = R"("laserColor":"#2fbf5b","nextKey":"PageDown","hud":false,"swipes":true,)"
                              R"("controlMode":"keys","display":"main","cameraID":"cam-7","hideOnStart":false)";
    const KorvaniSettings othersKept = with([](KorvaniSettings &s) {
        s.laserColor = "#2fbf5b";
        s.nextKey = NextKey::pageDown;
        s.hud = false;
        s.swipes = true;
        s.controlMode = ControlMode::keys;
        s.display = "main";
        s.cameraID = "cam-7";
        s.hideOnStart = false;
    });
    // A bad value falls back to that field's default and is not clamped, rounded or converted:
    // sensitivity 0, 6, 2.5 and "5" all read as 3. Names are matched by exact case, and the space
    // key is stored as " ", not "Space". A display starting with "id:" is kept whatever follows,
    // even nothing. An empty cameraID is a value, not an absent one. A record that is not a JSON
    // object gives every default.
    const struct
    {
        QByteArray stored;
        KorvaniSettings expected;
    } cases[] = {
        {R"({"sensitivity":0})", KorvaniSettings()},
        {R"({"sensitivity":6})", KorvaniSettings()},
        {R"({"sensitivity":-2})", KorvaniSettings()},
        {R"({"sensitivity":2.5})", KorvaniSettings()},
        {R"({"sensitivity":5})", with([](auto &s) { s.sensitivity = 5; })},
        {R"({"sensitivity":1})", with([](auto &s) { s.sensitivity = 1; })},
        {R"({"sensitivity":"5",)" + others + "}", othersKept},
        {R"({"sensitivity":4,)" + others + "}", with([&](auto &s) { s = othersKept; s.sensitivity = 4; })},
        {R"({"laserColor":"#E5322D"})", KorvaniSettings()},
        {R"({"laserColor":"#ffffff"})", KorvaniSettings()},
        {R"({"laserColor":"#f2b705"})", with([](auto &s) { s.laserColor = "#f2b705"; })},
        {R"({"nextKey":"Space"})", KorvaniSettings()},
        {R"({"nextKey":" "})", with([](auto &s) { s.nextKey = NextKey::space; })},
        {R"({"nextKey":"pagedown"})", KorvaniSettings()},
        {R"({"controlMode":"Keys"})", KorvaniSettings()},
        {R"({"display":"id:"})", with([](auto &s) { s.display = "id:"; })},
        {R"({"display":"id:abc"})", with([](auto &s) { s.display = "id:abc"; })},
        {R"({"display":"id:724861"})", with([](auto &s) { s.display = "id:724861"; })},
        {R"({"display":"ID:2"})", KorvaniSettings()},
        {R"({"display":"external"})", KorvaniSettings()},
        {R"({"display":""})", KorvaniSettings()},
        {R"({"display":2})", KorvaniSettings()},
        {R"({"hud":null,"swipes":null,"hideOnStart":null})", KorvaniSettings()},
        {R"({"hud":0,"swipes":1,"hideOnStart":"false"})", KorvaniSettings()},
        {R"({"cameraID":7})", KorvaniSettings()},
        {R"({"cameraID":""})", with([](auto &s) { s.cameraID = ""; })},
        {R"({"unknown":1,"swipes":true})", with([](auto &s) { s.swipes = true; })},
        {R"([{"sensitivity":5}])", KorvaniSettings()},
        {"5", KorvaniSettings()},
        {"null", KorvaniSettings()},
        {"not json", KorvaniSettings()},
        {"", KorvaniSettings()},
    };
    for (const auto &c : cases) {
        // This goes around Store, so settings() has to read the file anew on each call for the
        // next case to be seen.
        storeRaw("settings", c.stored);
        EXPECT_EQ(Store::settings(), c.expected) << c.stored.constData();
    }
}

TEST_F(StoreTest, settingsRoundTripAndLeaveOutAnAbsentCamera)
{
    KorvaniSettings s = with([](auto &s) {
        s.sensitivity = 1;
        s.nextKey = NextKey::space;
        s.display = "id:3";
        s.cameraID = "usb-0000:00:14.0-1";
        s.swipes = true;
    });
    Store::setSettings(s);
    EXPECT_EQ(Store::settings(), s);
    // The stored form is the character itself, the same one the reading cases accept.
    EXPECT_EQ(rawJson("settings")["nextKey"].toString(), " ");

    s.cameraID.reset();
    Store::setSettings(s);
    EXPECT_EQ(Store::settings(), s);
    // An absent camera is left out, not written as null. The other eight fields are all written,
    // including those still at their defaults.
    EXPECT_FALSE(rawJson("settings").object().contains("cameraID"));
    EXPECT_EQ(rawJson("settings").object().size(), 8);
}

TEST(ConsentTime, isReadStrictly)
{
    // An offset is turned into UTC: 14:07:09+01:30 becomes 12:37:09. The year limit applies after
    // that step, so 00:00:59-23:59 on the last day of 9999 lands on 23:59:59 and passes, while
    // 23:59:59-00:01 falls into year 10000 and is refused. Fractions, missing seconds, a missing
    // zone, the compact form, surrounding space and impossible dates or times are refused, not
    // repaired.
    const struct
    {
        QString text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2026-03-05T14:07:09Z", QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC)},
        {"2026-03-05T14:07:09+01:30", QDateTime(QDate(2026, 3, 5), QTime(12, 37, 9), Qt::UTC)},
        {"2024-02-29T00:00:00Z", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)},
        {"9999-12-31T23:59:59Z", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"9999-12-31T00:00:59-23:59", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"0001-01-01T00:00:00Z", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
        // Moments whose UTC form leaves four-digit years cannot be written back.
        {"9999-12-31T23:59:59-23:59", std::nullopt},
        {"9999-12-31T23:59:59-00:01", std::nullopt},
        {"0001-01-01T00:00:00+00:01", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"2026-03-05T14:07:09.123Z", std::nullopt},
        {"2026-03-05T14:07Z", std::nullopt},
        {"2026-03-05 14:07:09Z", std::nullopt},
        {"2026-03-05T14:07:09", std::nullopt},
        {"20260305T140709Z", std::nullopt},
        {"2026-02-30T14:07:09Z", std::nullopt},
        {"2026-03-05T24:00:00Z", std::nullopt},
        {"2026-03-05T14:07:09+25:00", std::nullopt},
        {" 2026-03-05T14:07:09Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> read = parseConsentTime(c.text);
        EXPECT_EQ(read, c.expected) << c.text.toStdString();
        // What is read can be written and read again.
        if (read)
            EXPECT_EQ(parseConsentTime(formatConsentTime(*read)), read) << c.text.toStdString();
    }
}

TEST_F(StoreTest, consentIsReadOnlyWhenValid)
{
    // Member order and extra members do not matter, but the version must be the number 1 and the
    // time must parse. Unlike in the settings, one bad member costs the whole record.
    const struct
    {
        QByteArray stored;
        bool readsBack;
    } cases[] = {
        {R"({"version":1,"at":"2026-03-05T14:07:09Z"})", true},
        {R"({"at":"2026-03-05T14:07:09Z","version":1,"extra":true})", true},
        {R"({"version":2,"at":"2026-03-05T14:07:09Z"})", false},
        {R"({"version":1,"at":"yesterday"})", false},
        {R"({"version":"1","at":"2026-03-05T14:07:09Z"})", false},
        {R"({"version":1.5,"at":"2026-03-05T14:07:09Z"})", false},
        {R"({"version":1})", false},
        {R"({"version":1,"at":null})", false},
        {R"([1,"2026-03-05T14:07:09Z"])", false},
        {"{", false},
    };
    for (const auto &c : cases) {
        storeRaw("consent", c.stored);
        EXPECT_EQ(Store::consent().has_value(), c.readsBack) << c.stored.constData();
        // An unreadable record stays until it is overwritten or removed.
        EXPECT_EQ(raw("consent"), c.stored);
    }
}

TEST_F(StoreTest, aNewConsentReadsBackAndWithdrawingRemovesIt)
{
    const Consent made = Consent::now();
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)").match(made.at).hasMatch()) << made.at.toStdString();
    // 15:07:09.800 at one hour ahead of UTC is 14:07:09.800 UTC; the milliseconds are cut off, not
    // rounded up to 14:07:10.
    EXPECT_EQ(Consent::madeAt(QDateTime(QDate(2026, 3, 5), QTime(15, 7, 9, 800), Qt::OffsetFromUTC, 3600)).at,
              "2026-03-05T14:07:09Z");
    Store::setConsent(made);
    EXPECT_EQ(Store::consent(), made);

    EXPECT_TRUE(Store::setConsent(std::nullopt));
    // The file itself is gone: raw gives nullopt only when it cannot be opened, and an empty file
    // would give an empty array.
    EXPECT_FALSE(raw("consent"));
    EXPECT_EQ(Store::consent(), std::nullopt);
}

TEST_F(StoreTest, statsNeedEveryMember)
{
    // There is no fallback per field here: with reviewDone stored as 1, the valid goodSessions of
    // 4 is lost too and the default Stats comes back.
    const struct
    {
        QByteArray stored;
        Stats expected;
    } cases[] = {
        {R"({"goodSessions":4,"reviewDone":true})", Stats{4, true}},
        {R"({"goodSessions":4})", Stats()},
        {R"({"goodSessions":4.5,"reviewDone":true})", Stats()},
        {R"({"goodSessions":4,"reviewDone":1})", Stats()},
        {"[]", Stats()},
    };
    for (const auto &c : cases) {
        storeRaw("stats", c.stored);
        EXPECT_EQ(Store::stats(), c.expected) << c.stored.constData();
    }
    Store::setStats(Stats{7, true});
    EXPECT_EQ(Store::stats(), (Stats{7, true}));
}

TEST_F(StoreTest, recentsRoundTripWithDatesSince2001)
{
    RecentSession noBundle = session(2);
    noBundle.bundleID.reset();
    const std::vector<RecentSession> list{session(1), noBundle};
    Store::setRecents(list);
    EXPECT_EQ(Store::recents(), list);

    const QJsonArray stored = rawJson("recents").array();
    ASSERT_EQ(stored.size(), 2);
    // Seconds since the start of 2001 in UTC: 9194 days up to 5 March 2026 make 794361600, and
    // 14:07:10.25 adds 50830.25.
    EXPECT_DOUBLE_EQ(stored[0]["startedAt"].toDouble(), 794412430.25);
    // The id is written without braces, and a braced one is refused when read, so the two sides
    // have to stay in step.
    EXPECT_EQ(stored[0]["id"].toString(), list[0].id.toString(QUuid::WithoutBraces));
    EXPECT_FALSE(stored[1].toObject().contains("bundleID"));
}

TEST_F(StoreTest, recentsAreTrimmedToEightBothWays)
{
    std::vector<RecentSession> nine;
    for (int n = 0; n < 9; ++n)
        nine.push_back(session(n));
    // The list is cut from the end, so the ninth session, "Deck 8", is dropped before it reaches
    // the file.
    Store::setRecents(nine);
    EXPECT_EQ(rawJson("recents").array().size(), 8);
    EXPECT_EQ(Store::recents(), std::vector(nine.begin(), nine.begin() + 8));

    // Written raw, since setRecents would already have cut the list to eight and the limit on
    // reading would go untested.
    QJsonArray twelve;
    for (int n = 0; n < 12; ++n)
        twelve.append(*session(n).toJson());
    storeRaw("recents", QJsonDocument(twelve).toJson());
    const std::vector<RecentSession> read = Store::recents();
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(read.front().app, "Deck 0");
    EXPECT_EQ(read.back().app, "Deck 7");

    // An unreadable entry is left out before the list is cut.
    QJsonObject broken = twelve[1].toObject();
    broken.remove("app");
    twelve[1] = broken;
    storeRaw("recents", QJsonDocument(twelve).toJson());
    const std::vector<RecentSession> mended = Store::recents();
    // Eleven readable entries remain, and the first eight are Deck 0 and Deck 2 to 8. Cutting
    // before filtering would leave seven, ending at Deck 7.
    ASSERT_EQ(mended.size(), 8u);
    EXPECT_EQ(mended[0].app, "Deck 0");
    EXPECT_EQ(mended[1].app, "Deck 2");
    EXPECT_EQ(mended.back().app, "Deck 8");
}

TEST_F(StoreTest, anUnreadableRecentIsLeftOutAndTheOthersKept)
{
    // Builds a list of sessions 1 and 2 and spoils the second. toObject gives a copy, so the
    // changed object has to be put back into the array.
    auto listWith = [](const std::function<void(QJsonObject &)> &spoil) {
        QJsonArray list{*session(1).toJson(), *session(2).toJson()};
        QJsonObject second = list[1].toObject();
        spoil(second);
        list[1] = second;
        return QJsonDocument(list).toJson();
    };
    // Each case breaks one member of the second entry: missing, not a whole number, not a plain
    // UUID, a date given as text or far out of range, or the wrong type. Deck 1 must survive each
    // time.
    const QByteArray cases[] = {
        listWith([](QJsonObject &o) { o.remove("gestures"); }),
        listWith([](QJsonObject &o) { o["gestures"] = 1.5; }),
        listWith([](QJsonObject &o) { o["id"] = "not-a-uuid"; }),
        listWith([](QJsonObject &o) { o["id"] = "{" + o["id"].toString() + "}"; }),
        listWith([](QJsonObject &o) { o["startedAt"] = "2026-03-05T14:07:09Z"; }),
        listWith([](QJsonObject &o) { o["startedAt"] = 1e300; }),
        listWith([](QJsonObject &o) { o["bundleID"] = 3; }),
    };
    for (const QByteArray &stored : cases) {
        storeRaw("recents", stored);
        const std::vector<RecentSession> read = Store::recents();
        ASSERT_EQ(read.size(), 1u) << stored.constData();
        EXPECT_EQ(read[0].app, "Deck 1") << stored.constData();
    }
    // An object that merely holds a list is not a recents record and reads as empty.
    storeRaw("recents", R"({"recents":[]})");
    EXPECT_TRUE(Store::recents().empty());
    // A null bundleID counts as absent, so the entry stays; a number there would cost it.
    storeRaw("recents", listWith([](QJsonObject &o) { o["bundleID"] = QJsonValue::Null; }));
    EXPECT_EQ(Store::recents().size(), 2u);

    // The next write keeps what was read.
    storeRaw("recents", listWith([](QJsonObject &o) { o.remove("gestures"); }));
    // Session 2 is already lost in this read, so the list becomes session 3, then session 1.
    // Writing it back makes the loss permanent on disk.
    std::vector<RecentSession> list = Store::recents();
    list.insert(list.begin(), session(3));
    Store::setRecents(list);
    EXPECT_EQ(Store::recents(), list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(StoreTest, aRecentThatCannotBeEncodedIsLeftOutAndTheOthersKept)
{
    // JSON has no NaN or infinity, and the dates and count here are ones the record does not take.
    // Such a session is skipped and setRecents still returns true, so success does not mean that
    // every entry was stored.
    const struct
    {
        const char *what;
        std::function<void(RecentSession &)> spoil;
    } cases[] = {
        {"no duration", [](RecentSession &r) { r.duration = std::nan(""); }},
        {"endless duration", [](RecentSession &r) { r.duration = INFINITY; }},
        {"no date", [](RecentSession &r) { r.startedAt = QDateTime(); }},
        {"date after 9999", [](RecentSession &r) { r.startedAt = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC); }},
        {"date before 1970", [](RecentSession &r) { r.startedAt = QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC); }},
        {"count too large to read back", [](RecentSession &r) { r.gestures = RecentSession::maxGestures + 1; }},
    };
    for (const auto &c : cases) {
        // The bad one among eight others: still eight are stored.
        std::vector<RecentSession> list;
        for (int n = 1; n <= 9; ++n)
            list.push_back(session(n));
        c.spoil(list[1]);
        EXPECT_TRUE(Store::setRecents(list)) << c.what;
        // Only now is the spoiled session taken out, which turns the list into the expected
        // result: Deck 1, then Deck 3 to 9. All eight fit, so the bad one must be dropped before
        // the limit of eight is applied.
        list.erase(list.begin() + 1);
        EXPECT_EQ(Store::recents(), list) << c.what;
    }
}

TEST_F(StoreTest, practiceDoneIsAPlainBoolean)
{
    EXPECT_TRUE(Store::setPracticeDone(true));
    EXPECT_TRUE(Store::practiceDone());
    // The record is a bare JSON value with no object around it.
    EXPECT_EQ(raw("practiceDone"), "true");
    Store::setPracticeDone(false);
    EXPECT_FALSE(Store::practiceDone());
}

TEST_F(StoreTest, oneDamagedRecordCostsNoOther)
{
    const KorvaniSettings settings = with([](auto &s) { s.sensitivity = 5; });
    Store::setSettings(settings);
    Store::setStats(Stats{3, true});
    Store::setRecents({session(1)});
    Store::setPracticeDone(true);
    Store::setConsent(Consent::now());
    // Damaged after all five records are written, so no later write of consent can mend it.
    damage("consent");

    EXPECT_EQ(Store::consent(), std::nullopt);
    EXPECT_EQ(Store::settings(), settings);
    EXPECT_EQ(Store::stats(), (Stats{3, true}));
    EXPECT_EQ(Store::recents().size(), 1u);
    EXPECT_TRUE(Store::practiceDone());

    // Writing another record leaves each as it was.
    Store::setStats(Stats{4, true});
    EXPECT_EQ(Store::stats(), (Stats{4, true}));
    EXPECT_EQ(Store::settings(), settings);
    EXPECT_EQ(Store::recents().size(), 1u);
    EXPECT_TRUE(Store::practiceDone());
    EXPECT_EQ(Store::consent(), std::nullopt);
}

// What sits where a record should be may be anything: it reads as the
// record's default, at once, and a write that cannot replace it fails.
TEST_F(StoreTest, aRecordThatIsNoPlainSmallFileReadsAsItsDefault)
{
    // A plain open for reading on a FIFO waits until a writer comes, and none does here, so a
    // Store that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recordPath("consent")).constData(), 0600), 0);
    EXPECT_EQ(Store::consent(), std::nullopt);

    // A directory cannot be replaced by renaming a file over it, so the write has to report
    // failure and the read falls back to the defaults.
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings.json"));
    const KorvaniSettings changed = with([](auto &s) { s.sensitivity = 5; });
    EXPECT_FALSE(Store::setSettings(changed));
    EXPECT_EQ(Store::settings(), KorvaniSettings());

    // /dev/zero never ends, so reading until the end of the file would not return.
    ASSERT_TRUE(QFile::link("/dev/zero", recordPath("recents")));
    EXPECT_TRUE(Store::recents().empty());

    const QByteArray stats = R"({"goodSessions":4,"reviewDone":true})";
    // Trailing spaces are valid JSON, so only the size is tested: exactly maxRecordBytes is still
    // read, and one byte more, below, gives the default.
    storeRaw("stats", stats + QByteArray(Store::maxRecordBytes - stats.size(), ' '));
    EXPECT_EQ(Store::stats(), (Stats{4, true}));
    storeRaw("stats", stats + QByteArray(Store::maxRecordBytes - stats.size() + 1, ' '));
    EXPECT_EQ(Store::stats(), Stats());
    // The others still write and read.
    EXPECT_TRUE(Store::setStats(Stats{5, false}));
    // The oversized stats file was unreadable but is still a plain file, so a new write replaces
    // it, unlike the directory at settings.json.
    EXPECT_EQ(Store::stats(), (Stats{5, false}));
}

TEST_F(StoreTest, aWriteThatDoesNotReachTheDiskFails)
{
    const QString blocked = dir.filePath("blocked");
    // Makes an empty file where a folder would be needed. No folder can be created below a file,
    // whatever rights the user running the test has.
    QFile(blocked).open(QIODevice::WriteOnly);
    Store::useFolderForTesting(blocked + "/Korvani");
    EXPECT_FALSE(Store::setSettings(with([](auto &s) { s.sensitivity = 5; })));
    EXPECT_FALSE(Store::setStats(Stats{2, true}));
    EXPECT_FALSE(Store::setPracticeDone(true));
    // After a failed write the getters give the defaults, not the values just passed in, so
    // nothing may be remembered as if it had been stored.
    EXPECT_EQ(Store::settings(), KorvaniSettings());
    EXPECT_EQ(Store::stats(), Stats());
    EXPECT_FALSE(Store::practiceDone());

    // A folder that does not exist yet is made.
    Store::useFolderForTesting(dir.filePath("new/Korvani"));
    // Neither "new" nor "Korvani" exists yet, so the write has to create both levels.
    EXPECT_TRUE(Store::setStats(Stats{2, true}));
    EXPECT_EQ(Store::stats(), (Stats{2, true}));
}
