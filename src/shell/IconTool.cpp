// Writes the application icon into an icon theme folder at build time:
// <folder>/<N>x<N>/apps/korvani.png for every size of AppIconImages.

#include "shell/AppIconImages.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvani_icons <icon theme folder>\n");
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (const int pixels : AppIconImages::sizes()) {
        const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(pixels));
        const QString file = QDir(folder).filePath(QStringLiteral("korvani.png"));
        if (!QDir().mkpath(folder) || !AppIconImages::image(pixels).save(file)) {
            std::fprintf(stderr, "korvani_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
