#pragma once

#include <QColor>
#include <QIcon>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The icon of the application a recent presentation went to, found by its
// identifier; the "rectangle.on.rectangle" symbol when there is no
// identifier or the desktop knows no icon for it.
class AppIconView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Empty means none.
    Q_PROPERTY(QString bundleID READ bundleID WRITE setBundleID NOTIFY changed)
    // The fallback symbol's colour.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    using IconLookup = std::function<QIcon(const QString &identifier)>;

    explicit AppIconView(QQuickItem *parent = nullptr);

    QString bundleID() const { return m_bundleID; }
    void setBundleID(const QString &bundleID);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

    // How identifiers become icons, set once by the program; without one
    // every row shows the symbol.
    static void setIconLookup(IconLookup lookup);
    // The icon shown for an identifier; null means the symbol.
    static QIcon iconFor(const QString &identifier);

signals:
    void changed();

private:
    QString m_bundleID;
    QColor m_color = Qt::black;
};
