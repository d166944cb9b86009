/*
 * Describes the connected screens by a readable title and a display number, and carries that list
 * to QML and back. Titles are only for showing; settingInEffect compares a stored choice with the
 * number, through each entry's setting(). toQml and fromQml have to agree on the keys "name" and
 * "id".
 */
#include "pages/ScreenEntry.h"

#include "core/overlay/DisplayID.h"
#include "platform/IsolatedName.h"
#include "platform/ScreenName.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Longer names are cut with an ellipsis; a menu elides what is left to its width.
constexpr qsizetype longestPart = 60;

QString oneLine(const QString &text)
{
    // Line breaks and runs of whitespace become single spaces and the ends are trimmed, so a text
    // of blanks comes out empty and title() treats it as missing.
    QString line = text.simplified();
    // The ellipsis counts towards the limit: 61 characters become 59 plus the ellipsis, 60 in all.
    if (line.size() > longestPart)
        line = line.left(longestPart - 1) + QChar(0x2026);
    return line;
}

} // namespace

QString ScreenEntry::title(const QString &model, const QString &connector, QSize size, int place)
{
    const QString modelLine = oneLine(model);
    const QString connectorLine = oneLine(connector);
    const QString name = modelLine.isEmpty() ? QStringLiteral("Display %1").arg(place) : isolatedName(modelLine);
    QStringList details;
    // Compared before isolatedName is applied, so a connector that repeats the model is not shown
    // twice.
    if (!connectorLine.isEmpty() && connectorLine != modelLine)
        details << isolatedName(connectorLine);
    // A size with a side of zero or less is left out.
    if (!size.isEmpty())
        details << QStringLiteral("%1 \u00D7 %2").arg(size.width()).arg(size.height());
    return details.isEmpty() ? name : name + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
}

QString ScreenEntry::settingInEffect(const QString &display, const std::vector<ScreenEntry> &screens)
{
    if (display == QLatin1String("main"))
        return display;
    for (const ScreenEntry &screen : screens) {
        if (screen.setting() == display)
            return display;
    }
    return QStringLiteral("auto");
}

std::vector<ScreenEntry> ScreenEntry::current()
{
    std::vector<ScreenEntry> screens;
    const QList<QScreen *> all = QGuiApplication::screens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QScreen &screen = *all[i];
        screens.push_back({title(screen.model(), screenName(screen), screen.size(), int(i) + 1), displayID(screen)});
    }
    return screens;
}

QVariantList ScreenEntry::toQml(const std::vector<ScreenEntry> &screens)
{
    QVariantList list;
    for (const ScreenEntry &screen : screens)
        list << QVariantMap{{QStringLiteral("name"), screen.name}, {QStringLiteral("id"), qint64(screen.id)}};
    return list;
}

std::vector<ScreenEntry> ScreenEntry::fromQml(const QVariantList &screens)
{
    std::vector<ScreenEntry> list;
    for (const QVariant &screen : screens) {
        const QVariantMap entry = screen.toMap();
        // toQml stores the number as a qint64, which holds every uint32_t, so the cast back loses
        // nothing; an entry without an id reads as 0.
        list.push_back({entry.value(QStringLiteral("name")).toString(),
                        uint32_t(entry.value(QStringLiteral("id")).toLongLong())});
    }
    return list;
}
