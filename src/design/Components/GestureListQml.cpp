/*
 * Converts the GestureList tables into QVariant values for QML and keeps no state of its own.
 */
#include "design/Components/GestureListQml.h"

#include "design/Components/GestureList.h"

#include <QVariantMap>

namespace {

// An invalid QVariant arrives in QML as undefined, so a binding can tell a code without a name
// from an empty text.
QVariant orUndefined(const std::optional<QString> &name)
{
    return name ? QVariant(*name) : QVariant();
}

} // namespace

QVariantList GestureListQml::all() const
{
    QVariantList out;
    for (const auto &gesture : GestureList::all())
        out.append(QVariantMap{{QStringLiteral("glyph"), gesture.glyph},
                               {QStringLiteral("title"), gesture.title},
                               {QStringLiteral("detail"), gesture.detail}});
    return out;
}

QVariant GestureListQml::shapeLabel(const QString &shape) const
{
    return orUndefined(GestureList::shapeLabel(shape));
}

QVariant GestureListQml::eventLabel(const QString &type) const
{
    return orUndefined(GestureList::eventLabel(type));
}
