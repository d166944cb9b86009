// How long one stored write holds the main thread: each write encodes the
// record, writes its file beside the old one, flushes it to disk and renames
// it over the old one. Prints the median and the slowest tenth, alone and with
// every other record stored beside it.
#include "core/store/Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void measure(const char *label, const QString &path, int writes)
{
    Store::useFolderForTesting(path);
    std::vector<double> ms;
    KorvaniSettings settings;
    for (int i = 0; i < writes; ++i) {
        settings.sensitivity = 1 + i % 5;
        QElapsedTimer timer;
        timer.start();
        Store::setSettings(settings);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %.2f ms, 90th percentile %.2f ms, slowest %.2f ms (%d writes)\n", label,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), writes);
    Store::useFolderForTesting({});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    measure("settings alone", dir.filePath(QStringLiteral("alone")), 200);

    const QString all = dir.filePath(QStringLiteral("all"));
    {
        std::vector<RecentSession> recents(8);
        for (RecentSession &r : recents) {
            r.app = QStringLiteral("LibreOffice Impress");
            r.startedAt = QDateTime::currentDateTimeUtc();
        }
        Store::useFolderForTesting(all);
        Store::setRecents(recents);
        Store::setConsent(Consent::now());
        Store::setStats(Stats{12, true});
        Store::useFolderForTesting({});
    }
    measure("with every record stored", all, 200);
    return 0;
}
