/*
 * Maps each page to its raw name, title and icon through one constant table, and a raw name back
 * to its page by a linear search that yields nothing for unknown text.
 */
#include "core/Page.h"

namespace {

struct PageRow
{
    Page page;
    const char *raw;
    const char *title;
    const char *icon;
};

constexpr std::array<PageRow, 6> rows{{
    {Page::home, "home", "Home", "house"},
    {Page::practice, "practice", "Practice Zone", "figure.wave"},
    {Page::gestures, "gestures", "Gestures", "hand.point.up.left"},
    {Page::settings, "settings", "Settings", "slider.horizontal.3"},
    {Page::privacy, "privacy", "Privacy", "lock.shield"},
    {Page::about, "about", "About the maker", "person.crop.circle"},
}};

const PageRow &rowOf(Page page)
{
    // The enum value is the index, so the rows must keep the enum's order: Page::settings is 3 and
    // reads the fourth row.
    return rows[static_cast<size_t>(page)];
}

} // namespace

QString rawValue(Page page)
{
    return QString::fromLatin1(rowOf(page).raw);
}

std::optional<Page> pageFromRaw(const QString &raw)
{
    for (const PageRow &row : rows) {
        if (raw == QLatin1String(row.raw))
            return row.page;
    }
    return std::nullopt;
}

QString title(Page page)
{
    return QString::fromLatin1(rowOf(page).title);
}

QString icon(Page page)
{
    return QString::fromLatin1(rowOf(page).icon);
}
