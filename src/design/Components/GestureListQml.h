#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// GestureList for QML, as the singleton GestureList.
class GestureListQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GestureList)
    QML_SINGLETON
    // The six gestures in order, each { glyph, title, detail }.
    Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
    using QObject::QObject;

    QVariantList all() const;
    // The display name, or undefined when the code has none.
    Q_INVOKABLE QVariant shapeLabel(const QString &shape) const;
    Q_INVOKABLE QVariant eventLabel(const QString &type) const;
};
