/*
 * Turns the current tab, course position and hand state into the texts, flags and sizes the rail
 * shows. The gesture rows join two tables: stepOf maps a glyph to a step number, and that number
 * picks the cue from shortCues. The remaining answers are computed from their arguments alone, so
 * QML has to ask again when the tab, the slide or the hand changes.
 */
#include "practice/SideRailRules.h"

#include "design/Components/GestureList.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The course step that teaches each gesture, by glyph.
int stepOf(const QString &glyph)
{
    // A glyph's place here is its step less one: "peace" at index 2 is step 3. The order must
    // agree with shortCues, and the loop's bound of 6 with the length of the array.
    static const char *const order[] = {"point-right", "point-up", "peace", "fist", "point-left", "three"};
    for (int i = 0; i < 6; ++i) {
        if (glyph == QLatin1String(order[i]))
            return i + 1;
    }
    // Zero marks a gesture that no step teaches.
    return 0;
}

} // namespace

QStringList SideRailRules::shortCues() const
{
    // Ordered by course step, not by the order of GestureList: rows reads entry step - 1.
    return {QStringLiteral("point to your right"), QStringLiteral("index finger up"),
            QStringLiteral("peace sign; fist locks"), QStringLiteral("fist, 1 second"),
            QStringLiteral("point to your left"), QStringLiteral("three fingers up, then down")};
}

QVariantList SideRailRules::rows() const
{
    const QStringList cues = shortCues();
    QVariantList out;
    for (const GestureList::Gesture &g : GestureList::all()) {
        const int step = stepOf(g.glyph);
        // A gesture without a step keeps its row but gets an empty detail; without the check, step
        // 0 would index the cues at -1.
        out.append(QVariantMap{{QStringLiteral("glyph"), g.glyph},
                               {QStringLiteral("title"), g.title},
                               {QStringLiteral("detail"), step > 0 ? cues[step - 1] : QString()},
                               {QStringLiteral("step"), step}});
    }
    return out;
}

QString SideRailRules::subtitle(const QString &tab) const
{
    if (tab == QLatin1String("course"))
        return QStringLiteral("Seven signals · about two minutes");
    if (tab == QLatin1String("sandbox"))
        return QStringLiteral("Free play · nothing leaves this window");
    return QStringLiteral("Camera and lighting test");
}

QString SideRailRules::subtitleLines(const QString &tab) const
{
    const QString text = subtitle(tab);
    const QString dot = QStringLiteral(" · ");
    const qsizetype at = text.indexOf(dot);
    // The separator goes together with its two spaces, so the course subtitle becomes "Seven
    // signals" over "about two minutes".
    if (at >= 0)
        return text.left(at) + QLatin1Char('\n') + text.mid(at + dot.size());
    qsizetype best = -1;
    // "Camera and lighting test" has 24 characters, so its middle is 12. Its spaces at 6, 10 and
    // 19 lie 6, 2 and 7 away, and the break falls at 10: "Camera and" over "lighting test". On a
    // tie the earlier space stays.
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        if (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2))
            best = i;
    }
    return best < 0 ? text : text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
}

bool SideRailRules::highlighted(const QString &tab, int slide, int step) const
{
    // The range check keeps rows with step 0 unlit even while the slide is 0.
    return tab == QLatin1String("course") && step >= 1 && step <= 6 && slide == step;
}

bool SideRailRules::showsLink(const QString &tab) const
{
    return tab == QLatin1String("course");
}

QString SideRailRules::linkLabel(bool finished) const
{
    return finished ? QStringLiteral("Restart") : QStringLiteral("Skip");
}

bool SideRailRules::showsFinishButtons(const QString &tab, bool finished) const
{
    return tab == QLatin1String("course") && finished;
}

bool SideRailRules::showsCamera(const QString &tab) const
{
    return tab == QLatin1String("course") || tab == QLatin1String("sandbox");
}

double SideRailRules::cameraHeight(double room, double width) const
{
    constexpr double leastHeight = 96;
    // A width of 200 gives a full height of 150. With 120 of room the result is 120; with 90 it
    // falls under the least height and becomes 0. A negative width counts as 0.
    const double full = std::max(0.0, width) * 3 / 4;
    const double height = std::min(room, full);
    return height >= leastHeight ? height : 0;
}

QString SideRailRules::caption(bool enabled, bool hasHand, const QString &shape) const
{
    if (!enabled)
        return QStringLiteral("Gestures off");
    if (!hasHand)
        return QStringLiteral("No hand");
    // The shape table calls "none" out of view; here the hand is drawn.
    if (shape == QLatin1String("none"))
        return QStringLiteral("Hand in view");
    return GestureList::shapeLabel(shape).value_or(QStringLiteral("Tracked"));
}
