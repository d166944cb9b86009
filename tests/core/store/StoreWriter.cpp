// Writes the stats record over and over into the given folder, saying on
// standard output which value it is about to write, until it is killed.
#include "core/store/Store.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    Store::useFolderForTesting(path);
    Stats stats = Store::stats();
    for (;;) {
        ++stats.goodSessions;
        std::printf("%lld\n", static_cast<long long>(stats.goodSessions));
        std::fflush(stdout);
        Store::setStats(stats);
    }
}
