#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A band of 45° red stripes on yellow, running down to the right, each
// `band` wide across the stripe with equal gaps.
class Stripes : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double band READ band WRITE setBand NOTIFY changed)

public:
    explicit Stripes(QQuickItem *parent = nullptr);

    double band() const { return m_band; }
    void setBand(double band);

    void paint(QPainter *painter) override;

    // Where each stripe starts along the top edge: only stripes that can
    // touch a w × h band. A band that is not a positive width (the deck
    // measures 0 before its first layout) has no stripes.
    static std::vector<double> starts(double band, double w, double h);
    static void draw(QPainter &painter, QSizeF size, double band);

signals:
    void changed();

private:
    double m_band = 0;
};
