#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One slide of the onboarding's demo deck: 0 the title, 1 the bar chart, any
// other number the list. Every length is a multiple of one hundredth of its
// width.
class ShowcaseSlide : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int i READ i WRITE setI NOTIFY changed)

public:
    explicit ShowcaseSlide(QQuickItem *parent = nullptr);

    int i() const { return m_i; }
    void setI(int i);

    void paint(QPainter *painter) override;
    static void draw(QPainter &painter, QSizeF size, int i);
    // The slides' small captions, 1.6 units high but never below what reads
    // at a glance.
    static double captionPixels(double c);

signals:
    void changed();

private:
    int m_i = 0;
};
