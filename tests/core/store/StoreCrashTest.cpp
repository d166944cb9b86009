#include "core/store/Store.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

// A writer killed at any moment leaves the old or the new record, never a
// broken file: the file is written beside the old one and renamed over it.
TEST(StoreCrashSafety, aKilledWriterLeavesTheOldOrTheNewValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Korvani.conf"));
    {
        // A large neighbour makes every write of the file long, so that kills
        // often land in the middle of one.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("padding"), QByteArray(256 * 1024, 'x'));
    }
    std::mt19937 random(7);
    qint64 lastSeen = 0;

    for (int round = 0; round < 60; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(KORVANI_STORE_WRITER), {path});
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

        Store::useFileForTesting(path);
        const qint64 stored = Store::stats().goodSessions;
        Store::useFileForTesting({});
        // The announced value was being written (new) or the one before it
        // had been (old); a broken file would read as the default 0.
        EXPECT_TRUE(stored == announced || stored == announced - 1)
            << "round " << round << ": stored " << stored << ", announced " << announced;
        lastSeen = stored;

        // A kill between creating the lock file and filling it leaves it
        // empty; age it as the time to the next launch would, so the next
        // writer treats it as left over instead of waiting for Qt's 30 s.
        QFile lock(path + QStringLiteral(".lock"));
        if (lock.exists() && lock.size() == 0 && lock.open(QIODevice::ReadWrite))
            lock.setFileTime(QDateTime::currentDateTime().addSecs(-2), QFileDevice::FileModificationTime);
    }
}
