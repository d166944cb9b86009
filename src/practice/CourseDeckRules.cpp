/*
 * Answers what the deck shows for a step: words, colours and sizes worked out from the step number
 * and the deck's size. Title and pictogram come from one table, and the pictogram's name also
 * steers the layout: a '>' in it widens the frame in glyphWidth, sets a least height in
 * glyphHeight and moves the start in hintWidth. hint and flagOpacity take loosely typed values,
 * which plain unwraps from QJSValue first.
 */
#include "practice/CourseDeckRules.h"

#include "design/Colors.h"
#include "practice/SecretText.h"

#include <QJSValue>

#include <algorithm>
#include <array>

namespace {

struct Step
{
    const char *title;
    const char *glyph;
};

// The order is the step number: step n reads entry n − 1.
constexpr std::array<Step, CourseDeckRules::steps> table = {{
    {"Next", "point-right"},
    {"Laser", "point-up"},
    {"Spotlight", "peace>fist"},
    {"Lights out", "fist"},
    {"Back", "point-left"},
    {"Off switch", "three"},
    {"You're ready", ""},
}};

bool inCourse(int n) { return n >= 1 && n <= CourseDeckRules::steps; }

QVariant plain(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

QString CourseDeckRules::title(int n) const
{
    return inCourse(n) ? QString::fromLatin1(table[size_t(n - 1)].title) : QString();
}

QString CourseDeckRules::glyph(int n) const
{
    return inCourse(n) ? QString::fromLatin1(table[size_t(n - 1)].glyph) : QString();
}

bool CourseDeckRules::light(int n) const
{
    return n == 3 || n == 7;
}

QColor CourseDeckRules::ink(int n) const
{
    return light(n) ? G::flagWhite() : G::flagInk();
}

QColor CourseDeckRules::plate(int n) const
{
    switch (n) {
    case 3:
        return G::flagNavy();
    case 4:
    case 6:
    case 7:
        return G::flagWhite();
    // Steps 1, 2 and 5, and numbers outside the course.
    default:
        return G::flagYellow();
    }
}

double CourseDeckRules::hintWidth(int n) const
{
    // Left of the hint: the 6-unit margin, the pictogram and the gap after
    // it; right of it the plate's 1-unit edge and a unit to spare.
    const double start = 6 + glyphWidth(n) + 1.6;
    // With a 6-unit pictogram start is 13.6, so steps 5 and 4 both come to 34.4.
    if (n == 5)
        return 50 - start - 2; // the yellow half
    if (n == 4)
        return 62 - start - 2 - 11 - 1; // the white field, with the hold ring beside
    return 40;
}

double CourseDeckRules::titleSize(int n) const
{
    return n == 6 ? 10.5 : 14;
}

double CourseDeckRules::glyphWidth(int n) const
{
    return glyph(n).contains(QLatin1Char('>')) ? 8 : 6;
}

double CourseDeckRules::glyphHeight(int n, double c) const
{
    const double h = 4.5 * c;
    // At c = 8 the plain height is 36, so a paired pictogram gets 40 instead.
    return glyph(n).contains(QLatin1Char('>')) ? std::max(h, 40.0) : h;
}

double CourseDeckRules::secretTop(double w, double h, double c) const
{
    return SecretText::letters(QSizeF(w, h), c).top();
}

bool CourseDeckRules::revealsSecret(int n) const
{
    return n == 3;
}

QVariantMap CourseDeckRules::handStyle(int n, double width) const
{
    // Up to 420 wide the bone stays at 3; at 1120 it is 8, the tip radius 10 and the joint radius
    // 5.6.
    const double bone = std::max(width / 140, 3.0);
    const bool lit = light(n);
    return {
        {QStringLiteral("bone"), colorFromHex(lit ? 0xF6F5F1 : 0x1C1A14, lit ? 0.32 : 0.22)},
        {QStringLiteral("joint"), colorFromHex(lit ? 0xF6F5F1 : 0x1C1A14, lit ? 0.4 : 0.26)},
        {QStringLiteral("tip"), colorFromHex(lit ? 0xF2B705 : 0x1C1A14, lit ? 0.85 : 0.42)},
        {QStringLiteral("width"), bone},
        {QStringLiteral("tipRadius"), 1.25 * bone},
        {QStringLiteral("jointRadius"), 0.7 * bone},
    };
}

double CourseDeckRules::hintSize(double c) const
{
    return std::max(1.75 * c, 13.0);
}

QString CourseDeckRules::hint(const QVariant &hints, int n) const
{
    const QVariantMap map = plain(hints).toMap();
    // The step is looked up as text; a missing key gives an empty string.
    return map.value(QString::number(n)).toString();
}

double CourseDeckRules::flagOpacity(int n, int slide, const QVariant &done) const
{
    if (n <= slide)
        return 1;
    const QVariantList list = plain(done).toList();
    // The list counts steps from 0: on slide 2, flag 5 is at full strength only if the list holds
    // 4.
    const bool made = std::any_of(list.begin(), list.end(), [n](const QVariant &v) { return v.toInt() == n - 1; });
    return made ? 1 : 0.28;
}
