/*
 * Paints a 4:3 camera tile: the muted picture or a camera-off panel, then the hand skeleton, the
 * caption strip and the border, each over the one before. Property changes and new frames from the
 * feed only schedule a repaint; paint() fetches the feed's current frame when it runs. The
 * geometry comes from tileRect() and stripHeight(), which depend on the item's size and the
 * caption font.
 */
#include "practice/CameraTile.h"

#include "design/Appearance.h"
#include "design/Colors.h"
#include "design/Components/CameraPreview.h"
#include "design/Components/HandSkeleton.h"
#include "design/Components/HandTables.h"
#include "design/Font.h"
#include "practice/PaintedField.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// The share of colour kept: 1 leaves the picture as it is, 0 makes it grey.
constexpr double saturation = 0.75;
constexpr double border = 1.5;

QFont captionFont()
{
    QFont font = Font::mono(11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

// A video camera with a slash through it, about 22 points across.
void cameraOffSymbol(QPainter &painter, QPointF centre, const QColor &colour)
{
    painter.save();
    painter.translate(centre);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(-11, -7, 15, 14), 3, 3);
    QPolygonF lens;
    lens << QPointF(6, -2) << QPointF(11, -5.5) << QPointF(11, 5.5) << QPointF(6, 2);
    painter.drawPolygon(lens);
    painter.drawLine(QPointF(-12, -10), QPointF(12, 10));
    painter.restore();
}

void cameraOffPanel(QPainter &painter, const QRectF &tile)
{
    painter.fillRect(tile, colorFromHex(0x0D0C09));
    const QColor grey = colorFromHex(0x77736A);
    const QFont label = Font::mono(11);
    const double labelHeight = QFontMetricsF(label).height();
    // Symbol, gap and label are centred as one column: the symbol's centre lies 11 below the top
    // and the label starts at 22 + 8 = 30.
    const double columnHeight = 22 + 8 + labelHeight;
    const double top = tile.center().y() - columnHeight / 2;
    cameraOffSymbol(painter, QPointF(tile.center().x(), top + 11), grey);
    painter.setFont(label);
    painter.setPen(grey);
    painter.drawText(QRectF(tile.left(), top + 30, tile.width(), labelHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Camera off"));
}

} // namespace

CameraTile::CameraTile(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    connect(Appearance::instance(), &Appearance::changed, this, [this] { update(); });
}

void CameraTile::setFeed(PreviewFeed *feed)
{
    if (feed == m_feed)
        return;
    // The old feed's connection has to go before m_frames is overwritten, or that feed would keep
    // repainting this tile.
    disconnect(m_frames);
    m_feed = feed;
    if (m_feed)
        m_frames = connect(m_feed, &PreviewFeed::frameChanged, this, [this] { update(); });
    emit changed();
    update();
}

void CameraTile::setCameraOn(bool on) { setPaintedField(this, m_look.cameraOn, on); }
void CameraTile::setCaption(const QString &caption) { setPaintedField(this, m_look.caption, caption); }
void CameraTile::setFound(bool found) { setPaintedField(this, m_look.found, found); }

void CameraTile::setPointList(const QVariantList &points)
{
    // The list is kept as given next to its converted points, so drawing needs no conversion.
    // There is no comparison here: each assignment signals and repaints.
    m_pointList = points;
    m_look.points = HandSkeleton::pointsFromList(points);
    emit changed();
    update();
}

void CameraTile::paint(QPainter *painter)
{
    draw(*painter, size(), m_look, m_feed ? m_feed->frame() : QImage());
}

QRectF CameraTile::tileRect(QSizeF size)
{
    // The largest 4:3 box that fits, centred: 800 by 450 gives 600 by 450, starting 100 from the
    // left.
    const double width = std::min(size.width(), size.height() * 4 / 3);
    const double height = width * 3 / 4;
    return QRectF((size.width() - width) / 2, (size.height() - height) / 2, width, height);
}

double CameraTile::stripHeight()
{
    return 8 + QFontMetricsF(captionFont()).height() + 8;
}

QImage CameraTile::desaturated(QImage image, double amount)
{
    // The loop below reads pixels as QRgb, so the format must be a 32-bit one. The image is a
    // by-value copy and scanLine() detaches it, leaving the caller's pixels alone.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            auto mix = [&](int channel) {
                // Moves each channel toward the luma and rounds. Opaque (200, 100, 50) has luma
                // 117.65 and at 0.75 becomes (179, 104, 67). The upper limit is the alpha, since a
                // premultiplied channel may not exceed it.
                return std::clamp(int(luma + amount * (channel - luma) + 0.5), 0, qAlpha(p));
            };
            line[x] = qRgba(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)), qAlpha(p));
        }
    }
    return image;
}

void CameraTile::draw(QPainter &painter, QSizeF size, const Look &look, const QImage &frame)
{
    const QRectF tile = tileRect(size);
    if (tile.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(tile);

    if (look.cameraOn) {
        // The preview is painted into an image of its own because desaturated() works on pixels,
        // not on a painter.
        QImage picture(tile.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The inner painter has to end with this block, before the picture is read and
            // altered.
            QPainter inner(&picture);
            CameraPreview::draw(inner, tile.size(), frame);
        }
        painter.drawImage(tile.topLeft(), desaturated(picture, saturation));
    } else {
        cameraOffPanel(painter, tile);
    }

    painter.save();
    // The skeleton is drawn from the origin in the tile's size, so the origin moves to the tile's
    // corner; the restore puts it back for the strip, which uses item coordinates.
    painter.translate(tile.topLeft());
    HandSkeleton::draw(painter, tile.size(), look.points, HandSkeleton::defaultStyle(), HandTables::bones(),
                       HandTables::tips());
    painter.restore();

    const double strip = stripHeight();
    const QRectF stripRect(tile.left(), tile.bottom() - strip, tile.width(), strip);
    painter.fillRect(stripRect, colorFromHex(0x16150F, 0.86));
    painter.setFont(captionFont());
    painter.setPen(colorFromHex(0xEDEAE0));
    // The 8 above and below match the padding in stripHeight(), leaving one line's height for the
    // text.
    painter.drawText(stripRect.adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignVCenter, look.caption);
    painter.fillRect(QRectF(stripRect.left(), stripRect.top(), stripRect.width(), 3),
                     colorFromHex(look.found ? 0x2F9E5B : 0x5F5B4E));

    painter.setClipping(false);
    painter.setPen(QPen(G::ink(), border));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen, 0.75, so the border's outer edge meets the tile's edge.
    painter.drawRect(tile.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    painter.restore();
}
