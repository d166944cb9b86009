/*
 * Loads the bundle's font files into Qt's application font database in name order, hidden files
 * included. The application object must exist before this runs.
 */
#include "design/Fonts.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace Fonts {

void registerAll()
{
    const QDir folder(Bundle::resourceFolder(QStringLiteral("Fonts")));
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix().toLower() == QLatin1String("ttf"))
            QFontDatabase::addApplicationFont(entry.filePath());
    }
}

} // namespace Fonts
