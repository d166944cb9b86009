#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The spotlight slide's hidden message, set in the bottom-right corner of
// the slide. The slide prints it faintly; the pointer layer prints it again
// in yellow inside the spotlight, at the same place.
class SecretText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double c READ c WRITE setC NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit SecretText(QQuickItem *parent = nullptr);

    double c() const { return m_c; }
    void setC(double c);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    static QString text();
    // The message's box: right edge 7c and bottom edge 6.5c inside `size`.
    static QRectF frame(QSizeF size, double c);
    // Where the message's lines are set within `size`: what nothing laid
    // over the slide may cover.
    static QRectF letters(QSizeF size, double c);
    static void draw(QPainter &painter, QSizeF size, double c, const QColor &color);

signals:
    void changed();

private:
    double m_c = 0;
    QColor m_color;
};
