/*
 * Paints the run state's mark in an ink picked from the panel colour, over a faint halo of the
 * opposite ink, and reads a panel colour back from a screen picture. Requests for a pixmap go
 * through paint() to draw(), which renders ink and halo into two images before composing them. An
 * engine keeps the state and colour it was made with, so a change of either needs a new icon.
 */
#include "shell/StatusIconEngine.h"

#include "design/Colors.h"
#include "design/StatusIcon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

StatusIconEngine::StatusIconEngine(RunState state, QColor panel)
    : m_state(state)
    , m_panel(panel)
{
}

QColor StatusIconEngine::inkFor(const QColor &panel)
{
    // Each ink lies on the far side of the 0.5 threshold, so passing one back in yields the other;
    // draw() gets its halo that way.
    return panel.lightnessF() < 0.5 ? QColor(0xF6, 0xF5, 0xF1) : QColor(0x1C, 0x1A, 0x14);
}

QIcon StatusIconEngine::icon(RunState state, const QColor &panel)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new StatusIconEngine(state, panel));
}

void StatusIconEngine::draw(QPainter &painter, const QRect &rect, RunState state, const QColor &panel)
{
    const int side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QColor ink = inkFor(panel);
    const QColor halo = inkFor(ink);
    QImage mark(side, side, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QImage shadow = mark;
    // Leave a pixel for the halo on each side.
    const QRectF inner(1, 1, side - 2, side - 2);
    {
        QPainter p(&mark);
        StatusIcon::draw(p, inner, state, ink, G::signal());
    }
    {
        QPainter p(&shadow);
        StatusIcon::draw(p, inner, state, halo);
    }
    // Centres the square: a 30 × 22 rect gives side 22, shifted 4 pixels right.
    const QPoint origin = rect.topLeft() + QPoint((rect.width() - side) / 2, (rect.height() - side) / 2);
    painter.save();
    // Multiplied, so an opacity set by the caller still counts.
    painter.setOpacity(painter.opacity() * 0.55);
    // The shifted copies leave a rim around the mark, which is drawn last to cover their middle.
    for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        painter.drawImage(origin + offset, shadow);
    painter.restore();
    painter.drawImage(origin, mark);
}

std::optional<QColor> StatusIconEngine::panelIn(const QImage &place)
{
    // The mark is about half as wide as high and centred: a sixth of the
    // width on either side never holds ink or halo.
    const int columns = place.width() / 6;
    if (columns < 1 || place.height() < 1)
        return std::nullopt;
    const QImage pixels = place.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < columns; ++x) {
            counts[pixels.pixel(x, y)] += 1;
            counts[pixels.pixel(pixels.width() - 1 - x, y)] += 1;
        }
    }
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // QHash has no fixed order, so a tie goes to the lower value to keep the answer stable.
        if (it.value() > most || (it.value() == most && it.key() < common)) {
            common = it.key();
            most = it.value();
        }
    }
    return QColor(common);
}

void StatusIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    draw(*painter, rect, m_state, m_panel);
}

QPixmap StatusIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1);
}

QPixmap StatusIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Size 22 at scale 1.5 gives 33 pixels; a scale below 1 counts as 1.
    const QSize pixels = (QSizeF(size) * qMax(scale, 1.0)).toSize();
    QPixmap out(pixels);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(&painter, QRect(QPoint(), pixels), mode, state);
    painter.end();
    // Set after painting, which worked in device pixels.
    out.setDevicePixelRatio(qMax(scale, 1.0));
    return out;
}

QSize StatusIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *StatusIconEngine::clone() const
{
    return new StatusIconEngine(m_state, m_panel);
}

QString StatusIconEngine::key() const
{
    return QStringLiteral("korvani-status");
}
