#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The black screen over a deck with its one-line hint at the bottom. QML
// fades it in and out; takes no clicks.
class Blackout : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double c READ c WRITE setC NOTIFY cChanged)

public:
    explicit Blackout(QQuickItem *parent = nullptr);

    double c() const { return m_c; }
    void setC(double c);

    void paint(QPainter *painter) override;

    static QString hint();
    // Never below 12 points, however narrow the deck.
    static double hintSize(double c);
    static void draw(QPainter &painter, QSizeF size, double c);

signals:
    void cChanged();

private:
    double m_c = 0;
};
