#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppIcons;

// The icon of the application a recent presentation went to, found by its
// identifier; the "rectangle.on.rectangle" symbol when there is no
// identifier or the desktop knows no icon for it (also while the icon is
// still being looked up).
class AppIconView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Empty means none.
    Q_PROPERTY(QString bundleID READ bundleID WRITE setBundleID NOTIFY changed)
    // The fallback symbol's colour.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit AppIconView(QQuickItem *parent = nullptr);

    QString bundleID() const { return m_bundleID; }
    void setBundleID(const QString &bundleID);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // Where identifiers become icons, set once by the program before the
    // views are made; without it every row shows the symbol.
    static void setIcons(AppIcons *icons);

    // The icon shown; null means the symbol.
    QImage image() const { return m_image; }

signals:
    void changed();

private:
    void takeIcon();

    QString m_bundleID;
    QColor m_color = Qt::black;
    QImage m_image;
};
