#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A text QML hands over that may be missing: absent when undefined or null.
inline std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
