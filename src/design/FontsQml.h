#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The three type roles for QML, as the singleton Fonts ("Font" is taken by
// Qt Quick's own enumerations): font: Fonts.display(56).
class FontsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QFont display(double size, bool black = true) const;
    Q_INVOKABLE QFont body(double size, bool bold = false) const;
    Q_INVOKABLE QFont mono(double size, bool medium = true) const;
    // A font with letter spacing added, in points.
    Q_INVOKABLE QFont tracked(const QFont &font, double spacing) const;
};
