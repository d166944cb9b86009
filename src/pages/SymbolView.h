#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QPainter;

// A small line symbol by name, drawn in one colour and fitted to the item:
// "house", "figure.wave", "hand.point.up.left", "slider.horizontal.3",
// "lock.shield", "person.crop.circle", "sidebar.left", "play.fill",
// "stop.fill", "video.fill", "video.slash", "rectangle.on.rectangle". An
// unknown name draws nothing. `weight` thickens the lines (1 = regular).
class SymbolView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY changed)

public:
    explicit SymbolView(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double weight() const { return m_weight; }
    void setWeight(double weight);

    void paint(QPainter *painter) override;

    static bool known(const QString &name);
    // The symbol in the square centred in `rect`; false for an unknown name.
    static bool draw(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
                     double weight = 1);

signals:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_weight = 1;
};
