#pragma once

#include <QString>

// A stored text cut to at most `max` UTF-16 units, never between the two
// halves of one character.
inline QString cutStoredText(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    qsizetype length = max;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
