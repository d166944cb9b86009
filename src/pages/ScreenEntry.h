#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One connected screen as the display menus list it: the name a person
// knows it by and the display number that the "id:" form of the display
// setting names.
struct ScreenEntry
{
    QString name;
    uint32_t id = 0;

    // The display setting that chooses this screen: "id:" and the number.
    QString setting() const { return QStringLiteral("id:%1").arg(id); }

    // The connected screens, in the system's order.
    static std::vector<ScreenEntry> current();
};
