#pragma once

#include <QDateTime>
#include <QString>

// A date relative to now with short units, as a recent presentation's row
// shows it: "12 sec. ago", "5 min. ago", "3 hr. ago", "1 day ago",
// "2 days ago", "3 wk. ago", "2 mo. ago", "1 yr. ago"; a date after now reads
// "in 5 min.". The largest whole unit that is not zero is used.
namespace RelativeTime {

QString shortText(const QDateTime &date, const QDateTime &now);

} // namespace RelativeTime
