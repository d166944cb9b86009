#include "pages/AppIconView.h"

#include "pages/SymbolView.h"

#include <QPainter>
#include <QQuickWindow>

namespace {

AppIconView::IconLookup &lookup()
{
    static AppIconView::IconLookup installed;
    return installed;
}

} // namespace

AppIconView::AppIconView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppIconView::setBundleID(const QString &bundleID)
{
    if (bundleID == m_bundleID)
        return;
    m_bundleID = bundleID;
    emit changed();
    update();
}

void AppIconView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
    update();
}

void AppIconView::setIconLookup(IconLookup found)
{
    lookup() = std::move(found);
}

QIcon AppIconView::iconFor(const QString &identifier)
{
    if (identifier.isEmpty() || !lookup())
        return {};
    return lookup()(identifier);
}

void AppIconView::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    const QIcon icon = iconFor(m_bundleID);
    if (!icon.isNull()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
        const QSize pixels = (box.size() * ratio).toSize();
        painter->drawPixmap(box, icon.pixmap(pixels), QRectF(QPointF(), QSizeF(pixels)));
        return;
    }
    SymbolView::draw(*painter, box, QStringLiteral("rectangle.on.rectangle"), m_color);
}
