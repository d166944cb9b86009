/*
 * Holds three fixed tables of display text: the gestures in order, the names of shape codes and
 * the names of event codes. Each is a function-local static, built on the first call and shared
 * afterwards, which is why all() can return a reference. Both label functions go through lookUp,
 * which matches a code exactly, case included.
 */
#include "design/Components/GestureList.h"

#include <map>

namespace GestureList {
namespace {

// Uses find because operator[] does not work on a const map and would add an empty entry for an
// unknown key. The label is returned as a copy.
std::optional<QString> lookUp(const std::map<QString, QString> &table, const QString &key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

const std::vector<Gesture> &all()
{
    // GestureListQml::all() passes the entries on in this order.
    static const std::vector<Gesture> gestures{
        {QStringLiteral("point-right"), QStringLiteral("Next slide"),
         QStringLiteral("Point your index finger to your right (fist, finger out). Hold it a moment.")},
        {QStringLiteral("point-left"), QStringLiteral("Previous slide"),
         QStringLiteral("Point to your left. Point again for each slide.")},
        {QStringLiteral("point-up"), QStringLiteral("Laser pointer"),
         QStringLiteral("Index finger up: the dot sits on your fingertip.")},
        {QStringLiteral("peace"), QStringLiteral("Spotlight"),
         QStringLiteral("Peace sign: it follows your fingers. Close into a fist to lock it; fist, then open hand "
                        "to remove.")},
        {QStringLiteral("fist"), QStringLiteral("Black screen"),
         QStringLiteral("Fist, hold 1 second. Again to bring the slide back.")},
        {QStringLiteral("three"), QStringLiteral("All gestures off / on"),
         QStringLiteral("Three fingers up (index, middle, ring) for a moment, then down. Same again to turn back "
                        "on.")},
    };
    return gestures;
}

std::optional<QString> shapeLabel(const QString &shape)
{
    // "none" and "other" have labels of their own, so they differ from an unknown code, which
    // gives nullopt. "peace" is labelled by its effect, matching its title in all().
    static const std::map<QString, QString> names{
        {QStringLiteral("none"), QStringLiteral("Not in view")},
        {QStringLiteral("open"), QStringLiteral("Open hand")},
        {QStringLiteral("fist"), QStringLiteral("Fist")},
        {QStringLiteral("point"), QStringLiteral("Index finger")},
        {QStringLiteral("peace"), QStringLiteral("Spotlight")},
        {QStringLiteral("three"), QStringLiteral("Three fingers")},
        {QStringLiteral("other"), QStringLiteral("Relaxed")},
    };
    return lookUp(names, shape);
}

std::optional<QString> eventLabel(const QString &type)
{
    // These labels tell the outcome, not the movement: "SWIPE_RIGHT" gives "Next", in line with
    // "Next slide" for "point-right" in all().
    static const std::map<QString, QString> names{
        {QStringLiteral("SWIPE_RIGHT"), QStringLiteral("Next")},
        {QStringLiteral("SWIPE_LEFT"), QStringLiteral("Previous")},
        {QStringLiteral("BLANK_TOGGLE"), QStringLiteral("Black screen")},
        {QStringLiteral("SPOT_LOCK"), QStringLiteral("Spotlight locked")},
        {QStringLiteral("SPOT_UNLOCK"), QStringLiteral("Spotlight removed")},
        {QStringLiteral("GESTURES_OFF"), QStringLiteral("Gestures off")},
        {QStringLiteral("GESTURES_ON"), QStringLiteral("Gestures on")},
    };
    return lookUp(names, type);
}

} // namespace GestureList
