/*
 * Paints a feed's current frame, centre-cropped to fill the item and flipped left to right. The
 * feed's signal only schedules a repaint; paint() fetches the frame itself, so several signals
 * before one repaint cost a single drawing.
 */
#include "design/Components/CameraPreview.h"

#include "design/Colors.h"

#include <QPainter>

CameraPreview::CameraPreview(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Holds because draw() fills the whole item before anything else.
    setOpaquePainting(true);
}

void CameraPreview::setFeed(PreviewFeed *feed)
{
    if (feed == m_feed)
        return;
    // Without this the old feed's frames would go on repainting the item.
    disconnect(m_frames);
    m_feed = feed;
    if (feed)
        m_frames = connect(feed, &PreviewFeed::frameChanged, this, [this] { update(); });
    emit feedChanged();
    update();
}

void CameraPreview::paint(QPainter *painter)
{
    draw(*painter, size(), m_feed ? m_feed->frame() : QImage());
}

QRectF CameraPreview::visiblePart(const QSizeF &frame, const QSizeF &view)
{
    if (frame.isEmpty() || view.isEmpty())
        return {};
    // The larger ratio covers both sides: a 640×480 frame in a 320×320 view scales by 0.667, so a
    // 480×480 part is shown, starting at x = 80.
    const double scale = std::max(view.width() / frame.width(), view.height() / frame.height());
    const QSizeF shown(view.width() / scale, view.height() / scale);
    return {(frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2, shown.width(),
            shown.height()};
}

void CameraPreview::draw(QPainter &painter, const QSizeF &size, const QImage &frame)
{
    const QRectF target(QPointF(0, 0), size);
    painter.fillRect(target, colorFromHex(0x0D0C09));
    const QRectF source = visiblePart(frame.size(), size);
    if (source.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Mirror about the view's vertical centre line.
    painter.translate(size.width(), 0);
    // Together with the shift, x lands at width − x.
    painter.scale(-1, 1);
    painter.drawImage(target, frame, source);
    painter.restore();
}
