/*
 * Draws an open-hand pictogram turned about its wrist by an angle that depends only on the time.
 * The inherited timer moves now and requests the repaint, and paint passes now to the static draw.
 * Lengths scale with c.
 */
#include "practice/WavingHand.h"

#include "design/Colors.h"
#include "design/Components/GlyphView.h"
#include "design/Components/HandTables.h"
#include "practice/PaintedField.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Extra room in units of c, on each side and above: with c = 10 the implicit size is 170 × 112.5.
constexpr double side = 1.5;
constexpr double top = 0.75;

} // namespace

WavingHand::WavingHand(QQuickItem *parent) : TickingItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void WavingHand::setC(double c)
{
    if (setPaintedField(this, m_c, c))
        setImplicitSize((14 + 2 * side) * c, (10.5 + top) * c);
}

void WavingHand::paint(QPainter *painter)
{
    draw(*painter, size(), now(), m_c);
}

double WavingHand::angle(double now)
{
    if (!std::isfinite(now))
        return 0;
    // A sine with a 1.6 s period: 0° at 0 s, 8° at 0.4 s, 0° again at 0.8 s and -8° at 1.2 s.
    return 8 * std::sin(2 * std::numbers::pi * now / 1.6);
}

QRectF WavingHand::glyphFrame(QSizeF size, double c)
{
    return QRectF(size.width() / 2 - 7 * c, top * c, 14 * c, 10.5 * c);
}

void WavingHand::draw(QPainter &painter, QSizeF size, double now, double c)
{
    if (!(c > 0))
        return;
    const QRectF frame = glyphFrame(size, c);
    // The pivot is halfway across the frame and nine tenths of the way down.
    const QPointF wrist(frame.left() + 0.5 * frame.width(), frame.top() + 0.9 * frame.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(wrist);
    painter.rotate(angle(now));
    // Steps back from the pivot to the frame's corner, so the wrist stays put under the rotation
    // and the glyph can be drawn from the origin.
    painter.translate(frame.topLeft() - wrist);
    GlyphView::drawSpec(painter, HandTables::glyphs(), QStringLiteral("open"), frame.size(),
                        {G::flagWhite(), G::signal(), {}});
    painter.restore();
}
