/*
 * Finds the XKB name of a letter or digit key by its offset from A or 0 in a constant table; a key
 * outside both ranges gives an absent result.
 */
#include "platform/x11/KeyPosition.h"

#include <array>

std::optional<const char *> usKeyName(Qt::Key key)
{
    // Letters A to Z, then digits 0 to 9.
    static constexpr std::array<const char *, 26> letters = {
        "AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05", "AC06", "AD08", "AC07", "AC08", "AC09", "AB07",
        "AB06", "AD09", "AD10", "AD01", "AD04", "AC02", "AD05", "AD07", "AB04", "AD02", "AB02", "AD06", "AB01",
    };
    // The 0 key stands to the right of 9, so index 0 holds AE10 while 1 to 9 run from AE01 to
    // AE09.
    static constexpr std::array<const char *, 10> digits = {
        "AE10", "AE01", "AE02", "AE03", "AE04", "AE05", "AE06", "AE07", "AE08", "AE09",
    };
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return letters[size_t(key - Qt::Key_A)];
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return digits[size_t(key - Qt::Key_0)];
    return std::nullopt;
}
