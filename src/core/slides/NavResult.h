#pragma once

#include <QString>

#include <optional>

// The outcome of one slide move.
struct NavResult
{
    bool ok = false;                // the command went out (a key: to the target)
    QString app;                    // the target's display name
    QString via;                    // "key press", "Keynote control" or "PowerPoint control"
    std::optional<QString> problem; // a ready-made sentence for the user
    // Nothing was pressed: no window outside Korvani would have taken the key.
    bool noTarget = false;
    bool operator==(const NavResult &) const = default;
};
