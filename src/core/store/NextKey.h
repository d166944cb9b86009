#pragma once

#include <QString>

#include <array>
#include <optional>

// The key pressed for "next slide"; previous follows from it.
enum class NextKey { arrowRight, space, pageDown };

inline constexpr std::array<NextKey, 3> allNextKeys{NextKey::arrowRight, NextKey::space, NextKey::pageDown};

// The stored form: "ArrowRight", " " (one space) or "PageDown".
QString rawValue(NextKey key);
// Exact, case-sensitive; the label "Space" is no raw value.
std::optional<NextKey> nextKeyFromRaw(const QString &raw);
QString label(NextKey key);
