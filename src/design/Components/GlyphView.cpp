/*
 * Paints a gesture spec that is split at ">" into pose names, each looked up in a glyph table and
 * scaled to fit its box. Setters store a value, emit the shared change signal and ask for a
 * repaint; painting then fills in default colours and hands everything to static drawing
 * functions. Those take the table, size and colours as arguments and touch no item state, so they
 * can draw with any painter.
 */
#include "design/Components/GlyphView.h"

#include "design/Appearance.h"
#include "design/Colors.h"
#include "design/Components/HandTables.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

GlyphView::GlyphView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The default ink is read while painting, so an appearance change needs a repaint to show.
    // Passing this as context ends the connection with the item.
    connect(Appearance::instance(), &Appearance::changed, this, [this] { update(); });
}

void GlyphView::setSpec(const QString &spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    emit changed();
    update();
}

// Shared by the colour setters. Writing an equal value returns early, so it causes neither a
// signal nor a repaint.
void GlyphView::set(QColor &field, const QColor &value)
{
    if (value == field)
        return;
    field = value;
    emit changed();
    update();
}

void GlyphView::setInk(const QColor &ink) { set(m_ink, ink); }
void GlyphView::setSignal(const QColor &signal) { set(m_signal, signal); }
void GlyphView::setFaint(const QColor &faint) { set(m_faint, faint); }

void GlyphView::paint(QPainter *painter)
{
    // Defaults go into a local copy and the members stay invalid, so an unset colour keeps
    // following the appearance. Faint is passed on unresolved because drawSpec derives it from the
    // final ink.
    const Colors colors{m_ink.isValid() ? m_ink : G::ink(), m_signal.isValid() ? m_signal : G::signal(), m_faint};
    drawSpec(*painter, HandTables::glyphs(), m_spec, size(), colors);
}

void GlyphView::drawSpec(QPainter &painter, const GlyphTable &table, const QString &spec, const QSizeF &size,
                         const Colors &colors)
{
    // Empty parts are dropped, so ">fist" counts as one pose and fills the whole box. With three
    // or more names only the first two are drawn.
    const QStringList names = spec.split(QLatin1Char('>'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return;
    const double w = size.width();
    const double h = size.height();
    if (names.size() == 1) {
        drawPose(painter, table, names[0], QRectF(0, 0, w, h), colors.ink, colors.signal, false);
        return;
    }
    const QColor faint = colors.faint.isValid() ? colors.faint : withOpacity(colors.ink, 0.35);
    drawPose(painter, table, names[0], QRectF(0, 0.12 * h, 0.42 * w, 0.76 * h), faint, colors.signal, true);

    // The arrow's unit: in a box 44 high it is 1, giving a stroke 2 wide and head arms reaching 4
    // back and 4 up or down.
    const double a = h / 44;
    QPainterPath arrow;
    arrow.moveTo(0.43 * w, 0.5 * h);
    arrow.lineTo(0.57 * w, 0.5 * h);
    arrow.moveTo(0.57 * w - 4 * a, 0.5 * h - 4 * a);
    arrow.lineTo(0.57 * w, 0.5 * h);
    arrow.lineTo(0.57 * w - 4 * a, 0.5 * h + 4 * a);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(arrow, QPen(colors.ink, 2 * a, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();

    drawPose(painter, table, names[1], QRectF(0.58 * w, 0, 0.42 * w, h), colors.ink, colors.signal, false);
}

void GlyphView::drawPose(QPainter &painter, const GlyphTable &table, const QString &name, const QRectF &box,
                         const QColor &ink, const QColor &signal, bool faded)
{
    const auto found = table.find(name);
    if (found == table.end())
        return;
    const GlyphPose &pose = found->second;

    std::vector<Pt> points;
    for (const auto &seg : pose.segs)
        points.insert(points.end(), seg.begin(), seg.end());
    for (const GlyphDot &dot : pose.dots)
        points.push_back(dot.p);
    if (points.empty())
        return;
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](const Pt &l, const Pt &r) { return l.x < r.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](const Pt &l, const Pt &r) { return l.y < r.y; });
    // A zero span counts as 0.001, so a glyph on one line scales by its other
    // side.
    const double spanX = std::max(maxX->x - minX->x, 0.001);
    const double spanY = std::max(maxY->y - minY->y, 0.001);
    // The smaller ratio keeps proportions, and 0.8 leaves a margin. Spans of 0.5 × 1 in a 44 × 44
    // box give 0.8 * min(88, 44) = 35.2, so the points cover 17.6 × 35.2 around the box centre.
    const double s = 0.8 * std::min(box.width() / spanX, box.height() / spanY);
    const double cx = (minX->x + maxX->x) / 2;
    const double cy = (minY->y + maxY->y) / 2;
    const auto map = [&](const Pt &p) {
        return QPointF(box.center().x() + (p.x - cx) * s, box.center().y() + (p.y - cy) * s);
    };
    // Line widths and dot sizes follow the box, not the glyph's own scale.
    const double u = box.height() / 44;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath lines;
    for (const auto &seg : pose.segs) {
        if (seg.size() != 2)
            continue;
        lines.moveTo(map(seg[0]));
        lines.lineTo(map(seg[1]));
    }
    QPen pen(ink, 2.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(lines, pen);

    painter.setPen(Qt::NoPen);
    for (const GlyphDot &dot : pose.dots) {
        // A dot without a hot value counts as not hot. Heat enlarges only tips, from 2.4 to 3.6
        // units; other dots just change colour.
        const bool hot = dot.hot.value_or(false) && !faded;
        const bool tip = dot.r == QLatin1String("tip");
        const double radius = tip ? (hot ? 3.6 : 2.4) * u : dot.r == QLatin1String("knuckle") ? 2.6 * u : 1.7 * u;
        painter.setBrush(hot ? signal : ink);
        painter.drawEllipse(map(dot.p), radius, radius);
    }
    painter.restore();
}
