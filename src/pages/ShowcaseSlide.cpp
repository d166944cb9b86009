/*
 * Paints one of three fixed slides, chosen by an index. The item's paint() hands its size and
 * index to the static draw(), which can paint onto any QPainter without an item. draw() takes one
 * hundredth of the width as the unit c and passes it to one helper per slide, so the layout scales
 * with the width. The helpers change the painter's pen, brush and font freely, because draw()
 * saves its state before them and restores it after.
 */
#include "pages/ShowcaseSlide.h"

#include "design/Colors.h"
#include "design/Font.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

const std::array<double, 4> bars{0.62, 0.41, 0.21, 0.88};
const QStringList asks{QStringLiteral("Two support hires"), QStringLiteral("Q4 pilot in Valdora"),
                       QStringLiteral("$120k for tooling")};

// Draws `text` with its top-left corner at `topLeft`; returns the height used.
double textAt(QPainter &painter, const QFont &font, const QColor &color, QPointF topLeft, const QString &text)
{
    painter.setFont(font);
    painter.setPen(color);
    // The box is far larger than any slide, so lines break only at the text's own newlines and
    // nothing is clipped. The measured rectangle then gives the height for stacking the next text.
    const QRectF box = painter.boundingRect(QRectF(topLeft, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop, text);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    return box.height();
}

void drawTitle(QPainter &painter, QSizeF size, double c)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), G::flagYellow());
    const double stroke = 1.2 * c;
    painter.setPen(QPen(G::flagInk(), stroke));
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(size.width() - 7 * c - 18 * c, 6 * c, 18 * c, 18 * c);
    // A pen is centred on its outline, so the ellipse is inset by half the stroke to keep the ring
    // within its 18c box. At c = 5 the stroke is 6 and the inset 3.
    painter.drawEllipse(circle.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    const double used = textAt(painter, Font::mono(ShowcaseSlide::captionPixels(c)), colorFromHex(0x7A5A00), {7 * c, 6 * c},
                               QStringLiteral("BOARD MEETING · 14 OCT"));
    // The title starts below the caption's measured height, since the caption has a minimum size
    // in pixels and is not always a fixed multiple of c.
    textAt(painter, Font::display(10.5 * c), G::flagInk(), {7 * c, 6 * c + used + 2 * c},
           QStringLiteral("Q3 BOARD\nREVIEW"));
}

void drawChart(QPainter &painter, QSizeF size, double c)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    textAt(painter, Font::mono(ShowcaseSlide::captionPixels(c)), colorFromHex(0x7A5A00), {7 * c, 6 * c},
           QStringLiteral("REVENUE BY REGION, Q3"));
    const double gap = 3 * c;
    const double left = 7 * c;
    // The bars share what the 7c margins and the gaps leave: with four bars, 100c - 14c - 9c =
    // 77c, so each is 19.25c wide.
    const double width = (size.width() - 14 * c - gap * (bars.size() - 1)) / bars.size();
    const double bottom = size.height() - 10 * c;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        // A value of 1 would be 27c high; 0.88 gives 23.76c, measured upwards from the common base
        // line.
        const double height = 27 * c * bars[k];
        painter.fillRect(QRectF(left + k * (width + gap), bottom - height, width, height),
                         k == 3 ? G::flagRed() : G::flagNavy());
    }
}

void drawList(QPainter &painter, QSizeF size, double c)
{
    painter.fillRect(QRectF(QPointF(0, 0), size), G::flagNavy());
    double y = 6 * c;
    y += textAt(painter, Font::mono(ShowcaseSlide::captionPixels(c)), G::flagYellow(), {7 * c, y}, QStringLiteral("WHAT WE'RE ASKING FOR"));
    y += 3 * c + 1.2 * c;
    const QFont font = Font::display(4.4 * c, false);
    const QFontMetricsF metrics(font);
    for (int k = 0; k < asks.size(); ++k) {
        const QString number = QStringLiteral("0%1  ").arg(k + 1);
        textAt(painter, font, G::flagYellow(), {7 * c, y}, number);
        // Number and text share a row, so only this second call moves y on. The text starts where
        // the number ends, which holds only while both use the same font.
        y += textAt(painter, font, G::flagWhite(), {7 * c + metrics.horizontalAdvance(number), y},
                    asks[k].toUpper());
        y += 1.2 * c;
    }
}

} // namespace

ShowcaseSlide::ShowcaseSlide(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void ShowcaseSlide::setI(int i)
{
    // Setting the same index again neither signals nor repaints.
    if (i == m_i)
        return;
    m_i = i;
    emit changed();
    update();
}

void ShowcaseSlide::paint(QPainter *painter)
{
    draw(*painter, size(), m_i);
}

double ShowcaseSlide::captionPixels(double c)
{
    // The floor of 10 pixels takes over below c = 6.25, that is, on slides narrower than 625
    // pixels.
    return std::max(1.6 * c, 10.0);
}

void ShowcaseSlide::draw(QPainter &painter, QSizeF size, int i)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double c = size.width() / 100.0;
    if (i == 0)
        drawTitle(painter, size, c);
    else if (i == 1)
        drawChart(painter, size, c);
    else
        drawList(painter, size, c);
    painter.restore();
}
