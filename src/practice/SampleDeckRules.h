#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The fixed content of the four-slide sample deck. Stateless: the
// singleton SampleDeckRules in QML.
class SampleDeckRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // { label, fraction, value } per revenue bar, in order.
    Q_PROPERTY(QVariantList revenue READ revenue CONSTANT)
    Q_PROPERTY(QStringList asks READ asks CONSTANT)

public:
    using QObject::QObject;

    QVariantList revenue() const;
    QStringList asks() const;

    // The number in front of ask k (0-based): the digit 0, then k + 1.
    Q_INVOKABLE QString askNumber(int k) const;
    // The slides' small print scales with the deck but never drops below
    // a legible 9 points.
    Q_INVOKABLE double printSize(double size) const;
    // The footer under the sample deck: "Slide 2 / 4".
    Q_INVOKABLE QString position(int slide, int count) const;
};
