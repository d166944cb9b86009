#include "pages/RelativeTime.h"

#include <cstdlib>

namespace RelativeTime {
namespace {

struct Unit
{
    qint64 seconds;
    const char *one;
    const char *many;
};

// Months and years as whole days: a readout of "about when", not a calendar.
constexpr Unit units[] = {
    {365 * 86400, "yr.", "yr."}, {30 * 86400, "mo.", "mo."}, {7 * 86400, "wk.", "wk."},
    {86400, "day", "days"},      {3600, "hr.", "hr."},        {60, "min.", "min."},
};

} // namespace

QString shortText(const QDateTime &date, const QDateTime &now)
{
    const qint64 delta = date.secsTo(now); // positive: in the past
    const qint64 span = std::llabs(delta);
    QString amount = QStringLiteral("%1 sec.").arg(span);
    for (const Unit &unit : units) {
        if (span >= unit.seconds) {
            const qint64 count = span / unit.seconds;
            amount = QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? unit.one : unit.many));
            break;
        }
    }
    return delta >= 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
}

} // namespace RelativeTime
