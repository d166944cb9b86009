/*
 * Reads two keys of one INI file into a fresh struct once the file's kind and size have passed a
 * check, so a refused file leaves the defaults.
 */
#include "core/store/StoredDefaults.h"

#include "platform/PlainFile.h"

#include <QSettings>
#include <QStandardPaths>

QString StoredDefaults::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Korvani/Korvani.conf");
}

StoredDefaults StoredDefaults::read()
{
    StoredDefaults defaults;
    // QSettings opens whatever is there and reads it to the end.
    if (!PlainFile::isPlain(path(), maxBytes))
        return defaults;
    const QSettings settings(path(), QSettings::IniFormat);
    defaults.demoConsent = settings.value(QStringLiteral("KorvaniDemoConsent"), false).toBool();
    const QVariant page = settings.value(QStringLiteral("KorvaniPage"));
    // A value stored as another type, such as the list QSettings makes of unquoted text with
    // commas, sets pageStored but leaves page empty.
    defaults.pageStored = page.isValid();
    if (page.typeId() == QMetaType::QString)
        defaults.page = page.toString();
    return defaults;
}
