/*
 * Checks the colour helpers, the named tokens and the way a change between light and dark reaches
 * their users. Hex numbers and stored texts become colours directly, whereas the tokens depend on
 * the application palette, from which the appearance is inferred. That palette is shared by the
 * whole process, so tests that turn it set a known state first and go back to light at the end.
 */
#include "design/Appearance.h"
#include "design/Colors.h"
#include "design/GQml.h"

#include "DesignFixtures.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct CssCase
{
    const char *text;
    // Red, green and blue only; the alpha is checked separately.
    uint32_t value;
};

TEST(ColorFromCssHex, ReadsStoredTextsByTheIntegerReadingRules)
{
    // The marks # are dropped at both ends but spaces are not, and one leading sign is allowed.
    // The rest must be hexadecimal digits whose value fits 32 bits, of which the low 24 count:
    // ff2fbf5b gives 2FBF5B, while the nine digits of 1ff2fbf5b are too many. Short forms are not
    // widened as in CSS, so fff is 000FFF. Whatever fails to parse becomes E5322D.
    const CssCase cases[] = {
        {"#e5322d", 0xE5322D},   {"e5322d", 0xE5322D},    {"##2fbf5b#", 0x2FBF5B}, {"", 0xE5322D},
        {"###", 0xE5322D},       {" #2fbf5b", 0xE5322D},  {"#2fbf5b ", 0xE5322D},  {"fff", 0x000FFF},
        {"ff2fbf5b", 0x2FBF5B},  {"1ff2fbf5b", 0xE5322D}, {"+f2b705", 0xF2B705},   {"-0", 0x000000},
        {"-1", 0xE5322D},        {"+", 0xE5322D},         {"-", 0xE5322D},         {"#F2B705", 0xF2B705},
        {"0x2fbf5b", 0xE5322D},  {"2f bf5b", 0xE5322D},   {"+-1", 0xE5322D},       {"00000000002fbf5b", 0x2FBF5B},
        {"#\u0661\u0662", 0xE5322D},
    };
    for (const CssCase &c : cases) {
        const QColor color = colorFromCssHex(QString::fromUtf8(c.text));
        EXPECT_EQ(color.rgb() & 0xFFFFFF, c.value) << "text \"" << c.text << "\"";
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

TEST(ColorFromHex, SplitsTheComponentsAndIgnoresTheHighByte)
{
    const QColor red = colorFromCssHex(QStringLiteral("#e5322d"));
    EXPECT_EQ(red.red(), 229);
    EXPECT_EQ(red.green(), 50);
    EXPECT_EQ(red.blue(), 45);
    EXPECT_EQ(colorFromHex(0xFF2FBF5B), colorFromHex(0x2FBF5B));
    EXPECT_EQ(colorFromHex(0xF2B705), G::signal());
    // Opacity is stored as an integer, hence the tolerance. Values outside 0 to 1 are clamped, so
    // 7 is opaque and -1 is fully transparent. withOpacity multiplies the alpha already there: 0.5
    // × 0.5 = 0.25.
    const QColor half = colorFromHex(0x1C1A14, 0.5);
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
    EXPECT_EQ(half.rgb() & 0xFFFFFF, 0x1C1A14u);
    EXPECT_EQ(colorFromHex(0x1C1A14, 7).alpha(), 255);
    EXPECT_EQ(colorFromHex(0x1C1A14, -1).alpha(), 0);
    EXPECT_NEAR(withOpacity(colorFromHex(0x1C1A14, 0.5), 0.5).alphaF(), 0.25, 0.01);
}

TEST(Tokens, FollowTheAppearanceInferredFromThePalette)
{
    struct Token
    {
        // A function and not a colour, because the token has to be read again after each turn of
        // the appearance.
        QColor (*read)();
        uint32_t light;
        uint32_t dark;
    };
    const Token tokens[] = {
        {G::paper, 0xECEBE5, 0x16150F},     {G::paper2, 0xF6F5F1, 0x1F1D16},    {G::sidebar, 0xE4E2DA, 0x121109},
        {G::ink, 0x1C1A14, 0xEDEAE0},       {G::ink2, 0x5F5B4E, 0xA19C8B},      {G::rule, 0xD3CFC2, 0x34312A},
        {G::ruleStrong, 0x1C1A14, 0xEDEAE0}, {G::signalInk, 0x7A5A00, 0xF2B705}, {G::good, 0x286A43, 0x3FBF73},
        {G::signal, 0xF2B705, 0xF2B705},    {G::onSignal, 0x1C1A14, 0x1C1A14},  {G::flagYellow, 0xF2B705, 0xF2B705},
        {G::flagRed, 0xD2281E, 0xD2281E},   {G::flagNavy, 0x1B3765, 0x1B3765},  {G::flagWhite, 0xF6F5F1, 0xF6F5F1},
        {G::flagInk, 0x1C1A14, 0x1C1A14},   {G::laserRed, 0xE5322D, 0xE5322D},
    };
    for (bool dark : {false, true}) {
        DesignFixtures::setAppearance(dark);
        ASSERT_EQ(appearanceIsDark(), dark);
        for (const Token &token : tokens) {
            EXPECT_EQ(token.read().rgba(), colorFromHex(dark ? token.dark : token.light).rgba())
                << std::hex << token.light << (dark ? " dark" : " light");
        }
    }
    // Later tests in this process would otherwise start with the dark palette.
    DesignFixtures::setAppearance(false);
}

TEST(Tokens, AHighContrastDarkPaletteCountsAsDark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    EXPECT_TRUE(isDarkPalette(palette));
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    EXPECT_FALSE(isDarkPalette(palette));
}

TEST(Tokens, ATurnOfAppearanceIsAnnouncedOnceToQmlAndDrawings)
{
    // Set before the spies exist, so a turn needed to get to light is not counted.
    DesignFixtures::setAppearance(false);
    GQml qml;
    QSignalSpy turned(Appearance::instance(), &Appearance::changed);
    QSignalSpy qmlTurned(&qml, &GQml::appearanceChanged);

    DesignFixtures::setAppearance(true);
    EXPECT_EQ(turned.count(), 1);
    EXPECT_EQ(qmlTurned.count(), 1);
    EXPECT_EQ(qml.paper(), colorFromHex(0x16150F));
    EXPECT_TRUE(qml.dark());

    // Another dark palette is no turn.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Base, Qt::darkGray);
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(turned.count(), 1);

    DesignFixtures::setAppearance(false);
    EXPECT_EQ(turned.count(), 2);
    EXPECT_EQ(qml.paper(), colorFromHex(0xECEBE5));
}

TEST(Tokens, QmlHexReadsOnlyWholeNonNegativeNumbers)
{
    GQml qml;
    EXPECT_EQ(qml.hex(0xF2B705).rgb() & 0xFFFFFF, 0xF2B705u);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(qml.hex(0x1C1A14, 0.5).alpha(), 128);
    // A negative or fractional number gives black, unlike an unreadable text in cssHex, which
    // gives the red E5322D.
    EXPECT_EQ(qml.hex(-5).rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(qml.hex(1.5).rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(qml.cssHex(QStringLiteral("oops")).rgb() & 0xFFFFFF, 0xE5322Du);
}

} // namespace
