#include "shell/SystemUrlOpener.h"

#include <QDesktopServices>

void SystemUrlOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
