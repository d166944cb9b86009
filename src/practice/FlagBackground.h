#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The background of course slide n: the big signal flag of its step.
class FlagBackground : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int n READ n WRITE setN NOTIFY changed)

public:
    explicit FlagBackground(QQuickItem *parent = nullptr);

    int n() const { return m_n; }
    void setN(int n);

    void paint(QPainter *painter) override;

    static void draw(QPainter &painter, QSizeF size, int n);

signals:
    void changed();

private:
    int m_n = 1;
};
