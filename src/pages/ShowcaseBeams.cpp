/*
 * Paints the demo's laser dot and spotlight for one phase. ShowcaseScene gives each pointer's
 * place as fractions of the stage, or nothing when it is away; setPhase asks for a repaint, and
 * paint() hands over to draw(), which depends on its arguments alone.
 */
#include "pages/ShowcaseBeams.h"

#include "design/Colors.h"
#include "pages/ShowcaseScene.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

ShowcaseBeams::ShowcaseBeams(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void ShowcaseBeams::setPhase(double phase)
{
    if (phase == m_phase)
        return;
    // Read before the phase changes: when a pointer has just gone, one more repaint is needed to
    // clear it.
    const bool drewBefore = ShowcaseScene::laser(m_phase) || ShowcaseScene::spot(m_phase);
    m_phase = phase;
    emit phaseChanged();
    if (drewBefore || ShowcaseScene::laser(m_phase) || ShowcaseScene::spot(m_phase))
        update();
}

void ShowcaseBeams::paint(QPainter *painter)
{
    draw(*painter, size(), m_phase);
}

void ShowcaseBeams::draw(QPainter &painter, QSizeF size, double phase)
{
    const double w = size.width();
    const double h = size.height();
    // One hundredth of the width, so the pointers scale with the stage: at 800 wide it is 8, and
    // the spotlight's radius is 88.
    const double c = w / 100.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Drawn as the practice spotlight is: the veil, and a ring that tells
    // the lit circle from a blue disc on the dark list.
    if (const auto spot = ShowcaseScene::spot(phase)) {
        const QPointF centre(spot->x() * w, spot->y() * h);
        QPainterPath veil;
        // The circle lies inside the rectangle too, so it counts twice and stays unfilled: that is
        // the hole in the veil.
        veil.setFillRule(Qt::OddEvenFill);
        veil.addRect(QRectF(0, 0, w, h));
        veil.addEllipse(centre, 11 * c, 11 * c);
        painter.fillPath(veil, colorFromHex(0x080E1A, 0.62));
        // At 800 wide, 0.3 * 8 gives 2.4; narrower stages keep a ring of at least 2.
        painter.setPen(QPen(colorFromHex(0xF6F5F1, 0.85), std::max(2.0, 0.3 * c)));
        painter.drawEllipse(centre, 11 * c, 11 * c);
        painter.setPen(Qt::NoPen);
    }
    if (const auto laser = ShowcaseScene::laser(phase)) {
        const QPointF centre(laser->x() * w, laser->y() * h);
        const double radius = 1.3 * c;
        // The glow: the dot's colour fading out over the shadow's radius.
        QRadialGradient glow(centre, radius + 2 * c);
        // The fade starts at the dot's edge, 1.3 / 3.3 or about 0.39 of the glow's radius.
        glow.setColorAt(radius / (radius + 2 * c), withOpacity(G::laserRed(), 0.6));
        glow.setColorAt(1, withOpacity(G::laserRed(), 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius + 2 * c, radius + 2 * c);
        painter.setBrush(G::laserRed());
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}
