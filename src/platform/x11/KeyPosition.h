#pragma once

#include <Qt>

#include <optional>

// Where a key sits on a US keyboard, as its XKB key name ("AC05" for G):
// hot keys are grabbed by position, so that they stay on the same keys
// whatever layout types on them. Letters and digits only.
std::optional<const char *> usKeyName(Qt::Key key);
