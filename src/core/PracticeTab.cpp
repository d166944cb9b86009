/*
 * Turns practice tabs into raw names and titles by indexing one table, and raw names back into
 * tabs by searching it.
 */
#include "core/PracticeTab.h"

namespace {

struct TabRow
{
    PracticeTab tab;
    const char *raw;
    const char *title;
};

// Row order must match the enum, since lookups index by its value: PracticeTab::check is 2, the
// third row.
constexpr std::array<TabRow, 3> rows{{
    {PracticeTab::course, "course", "Course"},
    {PracticeTab::sandbox, "sandbox", "Sample deck"},
    {PracticeTab::check, "check", "Camera check"},
}};

} // namespace

QString rawValue(PracticeTab tab)
{
    return QString::fromLatin1(rows[static_cast<size_t>(tab)].raw);
}

std::optional<PracticeTab> practiceTabFromRaw(const QString &raw)
{
    for (const TabRow &row : rows) {
        if (raw == QLatin1String(row.raw))
            return row.tab;
    }
    return std::nullopt;
}

QString title(PracticeTab tab)
{
    return QString::fromLatin1(rows[static_cast<size_t>(tab)].title);
}
