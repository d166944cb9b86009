#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The small flag of a course step: one design for each gesture step 1…6,
// the finish's five bands for any other number. Lengths in points stay
// fixed whatever the flag's size. Fills its frame.
class MiniFlag : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int n READ n WRITE setN NOTIFY changed)

public:
    explicit MiniFlag(QQuickItem *parent = nullptr);

    int n() const { return m_n; }
    void setN(int n);

    void paint(QPainter *painter) override;

    static void draw(QPainter &painter, QSizeF size, int n);

signals:
    void changed();

private:
    int m_n = 1;
};
