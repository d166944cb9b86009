#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The demo's pointers over its stage at a phase: the laser dot with its glow
// on the bar chart and the spotlight's veil over the list. Draws nothing at
// the phases without either. Takes no clicks.
class ShowcaseBeams : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit ShowcaseBeams(QQuickItem *parent = nullptr);

    double phase() const { return m_phase; }
    void setPhase(double phase);

    void paint(QPainter *painter) override;
    static void draw(QPainter &painter, QSizeF size, double phase);

signals:
    void phaseChanged();

private:
    double m_phase = 0;
};
