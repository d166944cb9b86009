/*
 * Draws three chevrons whose opacity and sideways offset follow one pulse in time. paint hands the
 * current time to draw, which asks look about each chevron; look delays the time by the chevron's
 * place through phase and shapes the result with envelope. Lengths are in units of c until
 * itemSize and draw multiply them out.
 */
#include "practice/Chevrons.h"

#include "design/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double cycle = 1.5;
constexpr double lagStep = 0.14;
constexpr double chevronWidth = 3.5;
constexpr double chevronHeight = 6;
constexpr double gap = 1.6;
constexpr double swing = 0.8;
constexpr double line = 1.5;

double rowWidth() { return 3 * chevronWidth + 2 * gap; }

} // namespace

Chevrons::Chevrons(QQuickItem *parent) : TickingItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void Chevrons::setBack(bool back)
{
    if (back == m_back)
        return;
    m_back = back;
    emit changed();
    update();
}

void Chevrons::setC(double c)
{
    if (c == m_c)
        return;
    m_c = c;
    // Resized before the signal, so a handler of changed already finds the new implicit size.
    resize();
    emit changed();
    update();
}

void Chevrons::resize()
{
    const QSizeF s = itemSize(m_c);
    setImplicitSize(s.width(), s.height());
}

void Chevrons::paint(QPainter *painter)
{
    draw(*painter, size(), now(), m_back, m_c);
}

double Chevrons::phase(double now, int lag)
{
    if (!std::isfinite(now))
        return 0;
    // fmod keeps the sign of its first argument, so a cycle is added and the remainder taken
    // again: at time 0 with lag 2, −0.28 becomes 1.22.
    return std::fmod(std::fmod(now - lagStep * lag, cycle) + cycle, cycle);
}

double Chevrons::envelope(double u)
{
    return u < 0.4 ? u / 0.4 : 1 - (u - 0.4) / 0.6;
}

Chevrons::Look Chevrons::look(double now, int i, bool back)
{
    // The wave starts at the left chevron going forward and at the right one going back, where i =
    // 2 gets lag 0.
    const int lag = back ? 2 - i : i;
    const double e = envelope(phase(now, lag) / cycle);
    const double direction = back ? -1 : 1;
    return {0.18 + 0.82 * e, direction * (1.6 * e - swing)};
}

QSizeF Chevrons::itemSize(double c)
{
    // The row is 13.7 wide, so c = 10 gives 168 × 90.
    return QSizeF((rowWidth() + 2 * swing + line) * c, (chevronHeight + 2 * line) * c);
}

void Chevrons::draw(QPainter &painter, QSizeF size, double now, bool back, double c)
{
    // Written this way round so that NaN is turned away along with zero and negatives.
    if (!(c > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(back ? G::flagYellow() : G::flagInk(), line * c, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    const double left = size.width() / 2 - rowWidth() * c / 2;
    const double top = size.height() / 2 - chevronHeight * c / 2;
    for (int i = 0; i < 3; ++i) {
        const Look l = look(now, i, back);
        const QRectF r(left + (i * (chevronWidth + gap) + l.offset) * c, top, chevronWidth * c, chevronHeight * c);
        QPainterPath path;
        if (back) {
            path.moveTo(r.right(), r.top());
            path.lineTo(r.left(), r.center().y());
            path.lineTo(r.right(), r.bottom());
        } else {
            path.moveTo(r.left(), r.top());
            path.lineTo(r.right(), r.center().y());
            path.lineTo(r.left(), r.bottom());
        }
        painter.setOpacity(l.opacity);
        painter.strokePath(path, pen);
    }
    painter.restore();
}
