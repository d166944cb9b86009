/*
 * Fills an area with a colour and blends the shared grain tile over it, choosing mode and strength
 * by appearance. The colour goes down first, so without a tile the plain background remains.
 */
#include "design/GrainBackground.h"

#include "design/Appearance.h"
#include "design/Colors.h"
#include "design/Grain.h"

#include <QPainter>

GrainBackground::GrainBackground(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(Appearance::instance(), &Appearance::changed, this, [this] { update(); });
}

void GrainBackground::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void GrainBackground::paint(QPainter *painter)
{
    draw(*painter, QRectF(0, 0, width(), height()), m_color.isValid() ? m_color : G::paper(),
         appearanceIsDark());
}

void GrainBackground::draw(QPainter &painter, const QRectF &rect, const QColor &color, bool dark)
{
    painter.fillRect(rect, color);
    const QImage &tile = Grain::image();
    if (tile.isNull())
        return;
    painter.save();
    QBrush texture(tile);
    texture.setTransform(QTransform::fromScale(0.5, 0.5));
    // Multiply darkens light paper and screen lightens dark paper. Over an opaque light colour,
    // the darkest grain value, 150, leaves 1 - 0.22 * (1 - 150/255), about 91% of the brightness.
    painter.setCompositionMode(dark ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_Multiply);
    painter.setOpacity(dark ? 0.05 : 0.22);
    painter.fillRect(rect, texture);
    painter.restore();
}
