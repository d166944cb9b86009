/*
 * Hands the address to Qt's desktop services and returns their answer.
 */
#include "shell/SystemUrlOpener.h"

#include <QDesktopServices>

bool SystemUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
