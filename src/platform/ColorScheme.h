#pragma once

#include <functional>
#include <optional>

// The desktop's colour-scheme preference.
enum class ColorScheme { noPreference, dark, light };

// Where the preference comes from, and news of its changes. Main thread only.
class ColorSchemeSource
{
public:
    virtual ~ColorSchemeSource() = default;
    // Absent when the desktop does not say (no portal).
    virtual std::optional<ColorScheme> current() = 0;
    // Called on the main thread with each new preference; set once.
    virtual void setChangeHandler(std::function<void(ColorScheme)> handler) = 0;
};
