#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The overlay's short label: upper-case text on a dark rounded chip. Its
// implicit size follows the text.
class LabelChip : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit LabelChip(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    void paint(QPainter *painter) override;

    static constexpr double cornerRadius = 3;

    // The chip for `text`, drawn with its top-left corner at the origin.
    static QSizeF chipSize(const QString &text);
    static void draw(QPainter &painter, const QString &text);

signals:
    void textChanged();

private:
    QString m_text;
};
