#pragma once

#include "design/Components/PreviewFeed.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The live camera picture, mirrored so the user sees themself as in a mirror,
// filling the item and cropping the overflow (aspect fill), on a near-black
// ground until a frame arrives. Fed by a PreviewFeed.
class CameraPreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreviewFeed *feed READ feed WRITE setFeed NOTIFY feedChanged)

public:
    explicit CameraPreview(QQuickItem *parent = nullptr);

    PreviewFeed *feed() const { return m_feed; }
    void setFeed(PreviewFeed *feed);

    void paint(QPainter *painter) override;

    // The part of a frame of `frame` size that fills a view of `view` size
    // with the frame's aspect kept: the centre, cropped on two sides.
    static QRectF visiblePart(const QSizeF &frame, const QSizeF &view);
    static void draw(QPainter &painter, const QSizeF &size, const QImage &frame);

signals:
    void feedChanged();

private:
    QPointer<PreviewFeed> m_feed;
    QMetaObject::Connection m_frames;
};
