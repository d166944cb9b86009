#pragma once

#include <QString>

// The text, or the fallback when the text has no characters (a space counts).
inline QString ifEmpty(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}
