#include "platform/ScreenName.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// A name read one byte a character is read again as UTF-8 only where its
// bytes are valid UTF-8; names in Latin-1, broken UTF-8 and names already
// read as more than bytes stay as they came.
TEST(ScreenName, isReadAsUtf8WhereItsBytesAreValidUtf8)
{
    const struct
    {
        const char *what;
        QString name, read;
    } cases[] = {
        {"a connector", QStringLiteral("HDMI-1"), QStringLiteral("HDMI-1")},
        {"empty", QString(), QString()},
        {"UTF-8 with a right-to-left override", QString::fromLatin1("Beamer\xE2\x80\xAEx1"),
         QStringLiteral("Beamer\u202Ex1")},
        {"UTF-8 with an umlaut", QString::fromLatin1("B\xC3\xBCro-Beamer"), QStringLiteral("B\u00FCro-Beamer")},
        {"UTF-8 beyond the first plane", QString::fromLatin1("Sala \xF0\x9F\x8E\xA6"), QStringLiteral("Sala \U0001F3A6")},
        {"Latin-1", QStringLiteral("B\u00FCro"), QStringLiteral("B\u00FCro")},
        {"UTF-8 cut short", QString::fromLatin1("Beamer\xE2\x80"), QString::fromLatin1("Beamer\xE2\x80")},
        {"an overlong slash", QString::fromLatin1("a\xC0\xAF" "b"), QString::fromLatin1("a\xC0\xAF" "b")},
        {"a lone surrogate", QString::fromLatin1("a\xED\xA0\x80"), QString::fromLatin1("a\xED\xA0\x80")},
        {"already read as UTF-8", QStringLiteral("\u00C3\u00BC\u202E"), QStringLiteral("\u00C3\u00BC\u202E")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8WhereValid(c.name), c.read) << c.what;
}
