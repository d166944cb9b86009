#pragma once

#include "core/slides/NavCommand.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The small NEXT / PREVIOUS chip shown after a slide change: a chevron and the
// word on a dark capsule. Its implicit size follows the word.
class NavChip : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // QML sets the direction as a flag: true for prev.
    Q_PROPERTY(bool previous READ previous WRITE setPrevious NOTIFY dirChanged)

public:
    explicit NavChip(QQuickItem *parent = nullptr);

    NavCommand dir() const { return m_dir; }
    void setDir(NavCommand dir);
    bool previous() const { return m_dir == NavCommand::prev; }
    void setPrevious(bool previous) { setDir(previous ? NavCommand::prev : NavCommand::next); }

    void paint(QPainter *painter) override;

    static QString title(NavCommand dir);
    // The chip for `dir`, drawn with its top-left corner at the origin.
    static QSizeF chipSize(NavCommand dir);
    static void draw(QPainter &painter, NavCommand dir);

signals:
    void dirChanged();

private:
    void updateSize();

    NavCommand m_dir = NavCommand::next;
};
