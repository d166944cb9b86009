#pragma once

#include "design/Colors.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colour tokens and colour constructors for QML, as the singleton G. The
// appearance-dependent tokens notify when the appearance turns.
class GQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(G)
    QML_SINGLETON
    Q_PROPERTY(QColor paper READ paper NOTIFY appearanceChanged)
    Q_PROPERTY(QColor paper2 READ paper2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink2 READ ink2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor rule READ rule NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ruleStrong READ ruleStrong NOTIFY appearanceChanged)
    Q_PROPERTY(QColor signalInk READ signalInk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor good READ good NOTIFY appearanceChanged)
    Q_PROPERTY(QColor signal READ signal CONSTANT)
    Q_PROPERTY(QColor onSignal READ onSignal CONSTANT)
    Q_PROPERTY(QColor flagYellow READ flagYellow CONSTANT)
    Q_PROPERTY(QColor flagRed READ flagRed CONSTANT)
    Q_PROPERTY(QColor flagNavy READ flagNavy CONSTANT)
    Q_PROPERTY(QColor flagWhite READ flagWhite CONSTANT)
    Q_PROPERTY(QColor flagInk READ flagInk CONSTANT)
    Q_PROPERTY(QColor laserRed READ laserRed CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)

public:
    explicit GQml(QObject *parent = nullptr);

    QColor paper() const { return G::paper(); }
    QColor paper2() const { return G::paper2(); }
    QColor sidebar() const { return G::sidebar(); }
    QColor ink() const { return G::ink(); }
    QColor ink2() const { return G::ink2(); }
    QColor rule() const { return G::rule(); }
    QColor ruleStrong() const { return G::ruleStrong(); }
    QColor signalInk() const { return G::signalInk(); }
    QColor good() const { return G::good(); }
    QColor signal() const { return G::signal(); }
    QColor onSignal() const { return G::onSignal(); }
    QColor flagYellow() const { return G::flagYellow(); }
    QColor flagRed() const { return G::flagRed(); }
    QColor flagNavy() const { return G::flagNavy(); }
    QColor flagWhite() const { return G::flagWhite(); }
    QColor flagInk() const { return G::flagInk(); }
    QColor laserRed() const { return G::laserRed(); }
    bool dark() const;

    // A 0xRRGGBB value (a QML number) with an opacity.
    Q_INVOKABLE QColor hex(double value, double opacity = 1.0) const;
    // A stored colour text such as "#e5322d"; unreadable text gives the laser red.
    Q_INVOKABLE QColor cssHex(const QString &text) const;
    // A colour with its alpha multiplied by opacity.
    Q_INVOKABLE QColor opacity(const QColor &color, double opacity) const;

signals:
    void appearanceChanged();
};
