/*
 * Draws a caption over a state word on a rounded box, cross-fading the word between ON and OFF. A
 * new c goes through boxSize to set the item's implicit size, and draw calls boxSize again to
 * centre the box, so layout and painting agree as long as both use the same fonts and spacings.
 */
#include "practice/PowerBox.h"

#include "design/Colors.h"
#include "design/Font.h"
#include "practice/PaintedField.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Shared by measuring and drawing; a font changed in only one of them would no longer fit the box.
QFont caption(double c)
{
    QFont font = Font::mono(1.4 * c);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.22 * c);
    return font;
}

QFont stateFont(double c)
{
    return Font::display(8 * c);
}

} // namespace

PowerBox::PowerBox(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void PowerBox::setOn(double on) { setPaintedField(this, m_on, on); }

void PowerBox::setC(double c)
{
    if (!setPaintedField(this, m_c, c))
        return;
    const QSizeF box = boxSize(c);
    setImplicitSize(box.width() + 2 * margin(c), box.height() + 2 * margin(c));
}

void PowerBox::paint(QPainter *painter)
{
    draw(*painter, size(), m_on, m_c);
}

QSizeF PowerBox::boxSize(double c)
{
    if (!(c > 0))
        return {};
    const QFontMetricsF top(caption(c));
    const QFontMetricsF big(stateFont(c));
    // Both state words are measured, whichever is showing, so the box keeps its width while the
    // state changes.
    const double content = std::max({top.horizontalAdvance(QStringLiteral("GESTURES")),
                                     big.horizontalAdvance(QStringLiteral("OFF")),
                                     big.horizontalAdvance(QStringLiteral("ON"))});
    // With c 10, content 150 wide plus padding makes 202, so the minimum of 210 applies; content
    // of 170 gives 222.
    const double width = std::max(content + 2 * 2.6 * c, 21 * c);
    // From the top: 2c of padding, the caption, a gap of c, the state word and 2c again. The
    // rectangles in draw follow the same sums.
    const double height = top.height() + c + big.height() + 2 * 2 * c;
    return {width, height};
}

void PowerBox::draw(QPainter &painter, QSizeF size, double on, double c)
{
    if (!(c > 0))
        return;
    const QSizeF boxSz = boxSize(c);
    const QRectF box(size.width() / 2 - boxSz.width() / 2, size.height() / 2 - boxSz.height() / 2, boxSz.width(),
                     boxSz.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow 1c below: rings of growing spread and falling strength.
    for (int i = 6; i >= 1; --i) {
        // The spread falls from 1.5c to 0.25c, so the faint layers overlap most near the box. With
        // the drop of c the shadow reaches 2.5c below it, inside the 3c margin.
        const double spread = 1.5 * c * i / 6;
        painter.setBrush(colorFromHex(0x000000, 0.3 / 6));
        painter.drawRoundedRect(box.translated(0, c).adjusted(-spread, -spread, spread, spread), c + spread,
                                c + spread);
    }
    painter.setBrush(G::flagInk());
    painter.drawRoundedRect(box, c, c);

    const QFontMetricsF top(caption(c));
    const QFontMetricsF big(stateFont(c));
    const QRectF captionRect(box.left(), box.top() + 2 * c, box.width(), top.height());
    painter.setFont(caption(c));
    painter.setPen(withOpacity(G::flagWhite(), 0.7));
    painter.drawText(captionRect, Qt::AlignCenter, QStringLiteral("GESTURES"));

    const QRectF stateRect(box.left(), captionRect.bottom() + c, box.width(), big.height());
    // The clamp keeps both opacities within 0 and 1: at 0.25 ON is drawn at a quarter strength and
    // OFF at three quarters, in the same rectangle.
    const double level = std::clamp(on, 0.0, 1.0);
    painter.setFont(stateFont(c));
    painter.setOpacity(level);
    painter.setPen(colorFromHex(0x3FBF73));
    painter.drawText(stateRect, Qt::AlignCenter, QStringLiteral("ON"));
    painter.setOpacity(1 - level);
    painter.setPen(G::flagRed());
    painter.drawText(stateRect, Qt::AlignCenter, QStringLiteral("OFF"));
    painter.restore();
}
