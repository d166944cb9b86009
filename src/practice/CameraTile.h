#pragma once

#include "design/Components/PreviewFeed.h"
#include "tracking/EngineRecords.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// The small camera picture with a caption: the live preview (a little
// desaturated) while the camera runs, else a dark "Camera off" panel; the
// tracked hand over it; a caption strip at the bottom whose top edge is a
// bar, green while the hand is found. A 4:3 tile fitted and centred in the
// item, with an ink border.
class CameraTile : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreviewFeed *feed READ feed WRITE setFeed NOTIFY changed)
    Q_PROPERTY(bool cameraOn READ cameraOn WRITE setCameraOn NOTIFY changed)
    // 21 points in the tracker's convention; anything else draws no hand.
    Q_PROPERTY(QVariantList points READ pointList WRITE setPointList NOTIFY changed)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY changed)
    Q_PROPERTY(bool found READ found WRITE setFound NOTIFY changed)

public:
    struct Look
    {
        bool cameraOn = false;
        std::optional<std::vector<Pt>> points;
        QString caption;
        bool found = false;
    };

    explicit CameraTile(QQuickItem *parent = nullptr);

    PreviewFeed *feed() const { return m_feed; }
    void setFeed(PreviewFeed *feed);
    bool cameraOn() const { return m_look.cameraOn; }
    void setCameraOn(bool on);
    QVariantList pointList() const { return m_pointList; }
    void setPointList(const QVariantList &points);
    QString caption() const { return m_look.caption; }
    void setCaption(const QString &caption);
    bool found() const { return m_look.found; }
    void setFound(bool found);

    void paint(QPainter *painter) override;

    // The 4:3 tile fitted and centred in `size`.
    static QRectF tileRect(QSizeF size);
    static double stripHeight();
    // The picture with its colour saturation scaled (1: unchanged, 0: grey).
    static QImage desaturated(QImage image, double saturation);
    static void draw(QPainter &painter, QSizeF size, const Look &look, const QImage &frame);

signals:
    void changed();

private:
    Look m_look;
    QVariantList m_pointList;
    QPointer<PreviewFeed> m_feed;
    QMetaObject::Connection m_frames;
};
