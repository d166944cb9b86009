#pragma once

#include <QString>

#include <optional>
#include <vector>

// The six gestures and the display names of the engine's hand shapes and
// event types.
namespace GestureList {

struct Gesture
{
    QString glyph;
    QString title;
    QString detail;
};

const std::vector<Gesture> &all();

// A code that is not in the table has no name; each caller picks its own
// fallback.
std::optional<QString> shapeLabel(const QString &shape);
std::optional<QString> eventLabel(const QString &type);

} // namespace GestureList
