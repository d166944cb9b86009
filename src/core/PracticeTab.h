#pragma once

#include <QString>

#include <array>
#include <optional>

// The tabs of the Practice Zone.
enum class PracticeTab { course, sandbox, check };

inline constexpr std::array<PracticeTab, 3> allPracticeTabs{PracticeTab::course, PracticeTab::sandbox,
                                                            PracticeTab::check};

// The raw value is the case name.
QString rawValue(PracticeTab tab);
// Exactly the three raw values, case-sensitive.
std::optional<PracticeTab> practiceTabFromRaw(const QString &raw);
QString title(PracticeTab tab);
