#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The pages of the main window, in sidebar order.
enum class Page { home, practice, gestures, settings, privacy, about };

inline constexpr std::array<Page, 6> allPages{Page::home,     Page::practice, Page::gestures,
                                              Page::settings, Page::privacy,  Page::about};

// The raw value is the case name.
QString rawValue(Page page);
// Exactly the six raw values, case-sensitive.
std::optional<Page> pageFromRaw(const QString &raw);
QString title(Page page);
// The symbol name of the page's icon.
QString icon(Page page);
