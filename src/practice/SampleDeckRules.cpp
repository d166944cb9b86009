/*
 * Gives QML the fixed bars and asks, and formats the numbers shown with them; results depend only
 * on arguments and literals.
 */
#include "practice/SampleDeckRules.h"

#include <algorithm>

QVariantList SampleDeckRules::revenue() const
{
    // The fraction is set by hand, not computed from the value text, so a changed amount does not
    // move its bar.
    const auto bar = [](const char *label, double fraction, const char *value) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("fraction"), fraction},
                           {QStringLiteral("value"), QString::fromLatin1(value)}};
    };
    return {bar("US", 0.62, "$2.1M"), bar("LATAM", 0.41, "$1.4M"), bar("EU", 0.21, "$0.7M"),
            bar("Total", 0.88, "$4.2M")};
}

QStringList SampleDeckRules::asks() const
{
    return {QStringLiteral("Two support hires before December"), QStringLiteral("Q4 pilot in Valdora"),
            QStringLiteral("$120k for tooling")};
}

QString SampleDeckRules::askNumber(int k) const
{
    // The 0 is a literal prefix, not padding: k = 0 gives "01", but k = 9 gives "010".
    return QStringLiteral("0%1").arg(k + 1);
}

double SampleDeckRules::printSize(double size) const
{
    return std::max(size, 9.0);
}

QString SampleDeckRules::position(int slide, int count) const
{
    return QStringLiteral("Slide %1 / %2").arg(slide + 1).arg(count);
}
