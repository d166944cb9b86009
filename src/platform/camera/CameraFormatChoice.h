#pragma once

#include <QSize>

#include <optional>
#include <vector>

// Which of a camera's formats to capture in: 640×480 when offered, else the
// one nearest to it in height (the "medium" size); the first on a tie. Absent
// for an empty list (the camera's own default then stays).
std::optional<size_t> preferredFormat(const std::vector<QSize> &resolutions);
