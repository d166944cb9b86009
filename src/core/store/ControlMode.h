#pragma once

#include <QString>

#include <array>
#include <optional>

// How a slide command reaches the presentation application.
enum class ControlMode { smart, keys };

inline constexpr std::array<ControlMode, 2> allControlModes{ControlMode::smart, ControlMode::keys};

// The stored form: "smart" or "keys".
QString rawValue(ControlMode mode);
std::optional<ControlMode> controlModeFromRaw(const QString &raw);
QString label(ControlMode mode);
// One sentence shown under the mode picker.
QString help(ControlMode mode);
