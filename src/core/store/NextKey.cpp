/*
 * Translates the next-slide key to its stored text and its label, and a stored text back to the
 * key.
 */
#include "core/store/NextKey.h"

#include "core/store/StoredJson.h"

QString rawValue(NextKey key)
{
    switch (key) {
    case NextKey::arrowRight: return QStringLiteral("ArrowRight");
    // The stored form is the blank itself, so trimming a raw value before nextKeyFromRaw() would
    // lose this choice.
    case NextKey::space: return QStringLiteral(" ");
    case NextKey::pageDown: return QStringLiteral("PageDown");
    }
    return {};
}

std::optional<NextKey> nextKeyFromRaw(const QString &raw)
{
    return StoredJson::caseFromRaw(allNextKeys, raw);
}

QString label(NextKey key)
{
    switch (key) {
    case NextKey::arrowRight: return QStringLiteral("Right arrow");
    case NextKey::space: return QStringLiteral("Space");
    case NextKey::pageDown: return QStringLiteral("Page Down");
    }
    return {};
}
