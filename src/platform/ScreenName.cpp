/*
 * Undoes a byte-per-character reading by turning the text back into bytes and decoding those as
 * UTF-8.
 */
#include "platform/ScreenName.h"

#include <QScreen>
#include <QStringDecoder>

#include <algorithm>

QString screenName(const QScreen &screen)
{
    return utf8WhereValid(screen.name());
}

QString utf8WhereValid(const QString &name)
{
    // toLatin1() would lose characters above 0xFF, so such a name is returned untouched.
    const bool asBytes = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!asBytes)
        return name;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString read = utf8.decode(name.toLatin1());
    return utf8.hasError() ? name : read;
}
