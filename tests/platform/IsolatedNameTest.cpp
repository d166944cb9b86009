#include "platform/IsolatedName.h"

#include "support/ReadingOrder.h"

#include <QFont>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Writes the bidirectional controls by their short names: "[RLO]" is U+202E.
QString controls(const char *text)
{
    static const std::pair<const char *, char16_t> names[] = {
        {"[LRE]", 0x202A}, {"[RLE]", 0x202B}, {"[PDF]", 0x202C}, {"[LRO]", 0x202D}, {"[RLO]", 0x202E},
        {"[LRI]", 0x2066}, {"[RLI]", 0x2067}, {"[FSI]", 0x2068}, {"[PDI]", 0x2069},
    };
    QString result = QString::fromUtf8(text);
    for (const auto &[name, code] : names)
        result.replace(QLatin1String(name), QString(QChar(code)));
    return result;
}

TEST(IsolatedName, TheNameIsOneIsolateThatClosesWhatItOpened)
{
    const struct
    {
        const char *name;
        const char *isolated;
    } cases[] = {
        {"", ""},
        {"LibreOffice Impress", "[FSI]LibreOffice Impress[PDI]"},
        {"\u0645\u0631\u062D\u0628\u0627", "[FSI]\u0645\u0631\u062D\u0628\u0627[PDI]"},
        // An override left open is closed inside.
        {"[RLO]evil", "[FSI][RLO]evil[PDF][PDI]"},
        {"[RLO]evil[PDF]", "[FSI][RLO]evil[PDF][PDI]"},
        {"[LRE][RLE]x", "[FSI][LRE][RLE]x[PDF][PDF][PDI]"},
        // Closings that match nothing of the name's own are dropped: they
        // would close the isolate around it.
        {"evil[PDI] after", "[FSI]evil after[PDI]"},
        {"[PDI][RLO]x", "[FSI][RLO]x[PDF][PDI]"},
        {"[PDF][PDF]x", "[FSI]x[PDI]"},
        // An isolate left open is closed inside; one that closes closes what
        // was opened in it.
        {"[RLI]abc", "[FSI][RLI]abc[PDI][PDI]"},
        {"[RLI]a[RLO]b[PDI]c", "[FSI][RLI]a[RLO]b[PDI]c[PDI]"},
        {"[RLO][RLI]a[PDF]b[PDI]c", "[FSI][RLO][RLI]ab[PDI]c[PDF][PDI]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isolatedName(controls(c.name)), controls(c.isolated)) << c.name;
}

// Laid out as a view lays out its text, a name with bidirectional controls
// keeps to its own place: what stands before it is left of it, what follows
// it right of it, each in reading order.
TEST(IsolatedName, TheTextAroundAHostileNameKeepsItsOrderOnScreen)
{
    const QString before = QStringLiteral("Slides in ");
    const QString after = QStringLiteral(" \u00B7 key press");
    for (const char *name : {"[RLO]evil", "evil[RLO]", "[RLO]evil[PDI]", "[RLI]evil", "[RLE]evil", "[PDI][RLO]evil",
                             "\u05E9\u05DC\u05D5\u05DD", "[RLO][RLI]evil[PDI]"}) {
        const QString shown = isolatedName(controls(name));
        EXPECT_EQ(readingOrderAround(before + shown + after, before.size(), before.size() + shown.size(),
                                     QFont(QStringLiteral("DejaVu Sans"), 12)),
                  "")
            << name;
    }
}

} // namespace
