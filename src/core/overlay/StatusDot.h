#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The status dot: a 10-point circle in `fill`, ringed dark. The item is
// 12 points square so that the ring, centred on the circle's edge, fits.
class StatusDot : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY fillChanged)

public:
    explicit StatusDot(QQuickItem *parent = nullptr);

    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);

    void paint(QPainter *painter) override;
    // The dot drawn in the 12-point square at the origin.
    static void draw(QPainter &painter, const QColor &fill);

signals:
    void fillChanged();

private:
    QColor m_fill = Qt::transparent;
};
