/*
 * Shows the icon found for an application identifier, or a symbol in m_color when there is none.
 * One icon source is shared by all views, and a view connects to it only in its constructor, so
 * setIcons() has to come first for late icons to arrive. takeIcon() runs when the identifier
 * changes and again when the source reports it found; paint() only reads the stored image.
 */
#include "pages/AppIconView.h"

#include "pages/SymbolView.h"
#include "platform/AppIcons.h"

#include <QPainter>

namespace {

// Returns the pointer by reference, so that setIcons() can assign through it.
AppIcons *&icons()
{
    static AppIcons *installed = nullptr;
    return installed;
}

} // namespace

AppIconView::AppIconView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    if (icons()) {
        connect(icons(), &AppIcons::found, this, [this](const QString &identifier) {
            // The signal reaches each connected view, whichever icon was found, so a view picks
            // out its own identifier.
            if (identifier == m_bundleID)
                takeIcon();
        });
    }
}

void AppIconView::setBundleID(const QString &bundleID)
{
    if (bundleID == m_bundleID)
        return;
    m_bundleID = bundleID;
    takeIcon();
    emit changed();
}

void AppIconView::takeIcon()
{
    // A failed lookup stores a null image, which also clears the icon of the previous identifier.
    m_image = icons() && !m_bundleID.isEmpty() ? icons()->icon(m_bundleID).value_or(QImage()) : QImage();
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

void AppIconView::setIcons(AppIcons *source)
{
    icons() = source;
}

void AppIconView::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    if (!m_image.isNull()) {
        // The icon fills the box, its shape kept.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(box.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), m_image);
        return;
    }
    SymbolView::draw(*painter, box, QStringLiteral("rectangle.on.rectangle"), m_color);
}
