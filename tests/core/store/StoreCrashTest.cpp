#include "core/store/Store.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

// A writer killed at any moment leaves the old or the new record, never a
// broken one: the record is written beside the old one and renamed over it.
TEST(StoreCrashSafety, aKilledWriterLeavesTheOldOrTheNewValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(7);
    qint64 lastSeen = 0;

    for (int round = 0; round < 60; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(KORVANI_STORE_WRITER), {dir.path()});
        ASSERT_TRUE(writer.waitForStarted());
        // Let it write a random number of times, then kill it mid-flight.
        const int writes = std::uniform_int_distribution(1, 40)(random);
        QByteArray said;
        while (said.count('\n') < writes && writer.state() == QProcess::Running) {
            writer.waitForReadyRead();
            said += writer.readAllStandardOutput();
        }
        writer.kill();
        writer.waitForFinished();
        said += writer.readAllStandardOutput();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        const qint64 announced = lines.last().toLongLong();
        ASSERT_GT(announced, lastSeen) << "round " << round;

        Store::useFolderForTesting(dir.path());
        const qint64 stored = Store::stats().goodSessions;
        Store::useFolderForTesting({});
        // The announced value was being written (new) or the one before it
        // had been (old); a broken record would read as the default 0.
        EXPECT_TRUE(stored == announced || stored == announced - 1)
            << "round " << round << ": stored " << stored << ", announced " << announced;
        lastSeen = stored;
    }

    // What the killed writers left half-done goes at the next start.
    Store::useFolderForTesting(dir.path());
    Store::removeLeftovers();
    Store::useFolderForTesting({});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"stats.json"});
}
