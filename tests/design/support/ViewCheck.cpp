#include "ViewCheck.h"

#include <QFontInfo>
#include <QHash>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ViewCheck {
namespace {

// Smaller than this, in window pixels, nobody reads it at a glance.
constexpr double legiblePixels = 9.0;
// Text against what lies behind it; below these it is hard to make out.
// Large letters (24 px, or bold from 18.7 px) stay readable at less.
constexpr double contrastFloor = 4.5;
constexpr double largeContrastFloor = 3.0;
constexpr double largePixels = 24.0;
constexpr double largeBoldPixels = 18.7;
// A part a control is found and read by (a slider's track and handle, a
// switch's indicator) against what lies behind it; below this a person has
// to search for it.
constexpr double partContrastFloor = 3.0;
// Share of a text's letters, or of a part's pixels, that may be fainter than
// their floor: the smoothing of edges, a thin line crossing something.
constexpr double faintShare = 0.3;
// A surface in the dark appearance is darker than this (relative luminance),
// in the light one lighter than the second figure.
constexpr double darkSurfaceLuminance = 0.2;
constexpr double lightSurfaceLuminance = 0.45;

// Texts elided on purpose: what the user can name without a limit of length.
struct Allowed
{
    const char *objectName;
    const char *reason;
};
const Allowed deliberateElisions[] = {
    {"recents", "a presentation app's name can be of any length; a recent row keeps to one line"},
};
// Texts faint on purpose, beside a text that says the same.
const Allowed deliberatelyFaint[] = {
    {"rail01", "a step's number is drawn in the accent once done and in the rule colour while to come; its label says the step"},
    {"rail02", "as rail01"},
    {"rail03", "as rail01"},
};

struct Clip
{
    QRectF rect;
    const QQuickItem *owner;
};

struct Context
{
    std::vector<Clip> clips;
    double opacity = 1.0;
    // A scrolling area above lets the user bring text cut on that side into view.
    bool scrollsH = false;
    bool scrollsV = false;
};

struct Placed
{
    QQuickItem *item;
    QRectF visible;
    int order; // place in the drawing order
    double floor = contrastFloor; // the least contrast its letters need
};

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QColor c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The colour most pixels of the rectangle have, some parts left out.
QColor dominant(const QImage &picture, const QRect &area, const std::vector<QRect> &leaveOut = {})
{
    const QRect rect = area.intersected(picture.rect());
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (std::any_of(leaveOut.begin(), leaveOut.end(), [x, y](const QRect &r) { return r.contains(x, y); }))
                continue;
            const QRgb rgb = picture.pixel(x, y) | 0xFF000000u;
            const int n = ++counts[rgb];
            if (n > bestCount) {
                bestCount = n;
                best = rgb;
            }
        }
    }
    return bestCount > 0 ? QColor::fromRgb(best) : QColor();
}

// Two pixels a person tells apart; the smoothing of letters' edges may
// differ a little from one drawing to the next.
bool apart(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 40;
}

QString clipped(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.size() > 48 ? text.left(47) + QChar(0x2026) : text;
}

// How a person would point at the item: its text, else its name, else its
// kind, with the nearest named item around it.
QString describe(const QQuickItem *item)
{
    QString what;
    const QString text = item->property("text").toString();
    if (item->inherits("QQuickText") && !text.isEmpty())
        what = QStringLiteral("\"%1\"").arg(clipped(text));
    else if (!item->objectName().isEmpty())
        what = item->objectName();
    else
        what = QString::fromLatin1(item->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->objectName().isEmpty() && up->objectName() != what)
            return what + QStringLiteral(" in ") + up->objectName();
    }
    return what;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

// Where the letters are, in the item: its content's size placed by its
// padding and alignment.
QRectF letters(const QQuickItem *item)
{
    const auto number = [item](const char *name) { return item->property(name).toDouble(); };
    const double left = number("leftPadding");
    const double top = number("topPadding");
    const double room = item->width() - left - number("rightPadding");
    const double roomV = item->height() - top - number("bottomPadding");
    const double w = number("contentWidth");
    const double h = number("contentHeight");
    const int alignH = item->property("effectiveHorizontalAlignment").toInt();
    const int alignV = item->property("verticalAlignment").toInt();
    double x = left;
    if (alignH & Qt::AlignRight)
        x = left + room - w;
    else if (alignH & Qt::AlignHCenter)
        x = left + (room - w) / 2;
    double y = top;
    if (alignV & Qt::AlignBottom)
        y = top + roomV - h;
    else if (alignV & Qt::AlignVCenter)
        y = top + (roomV - h) / 2;
    return {x, y, w, h};
}

template<size_t N>
bool allowed(const QQuickItem *item, const Allowed (&list)[N])
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        for (const Allowed &allowed : list) {
            if (up->objectName() == QLatin1String(allowed.objectName))
                return true;
        }
    }
    return false;
}

bool isScrolling(const QQuickItem *item, const char *content, const char *extent)
{
    return item->property(content).toDouble() > item->property(extent).toDouble() + 1;
}

class Walker
{
public:
    Walker(const Look &look, const QImage &picture)
        : m_look(look)
        , m_picture(picture)
        , m_window(QRectF(QPointF(0, 0), look.window->size()))
    {
    }

    void walk(QQuickItem *item, Context context)
    {
        if (!item->isVisible() || item->opacity() <= 0.01)
            return;
        context.opacity *= item->opacity();
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->inherits("QQuickFlickable")) {
            context.scrollsH = context.scrollsH || isScrolling(item, "contentWidth", "width");
            context.scrollsV = context.scrollsV || isScrolling(item, "contentHeight", "height");
        }
        if (item->inherits("QQuickText"))
            text(item, context);
        if (item->inherits("QQuickControl") && item->isEnabled())
            controlParts(item, context);
        if (item->inherits("QQuickPopupItem") || item->inherits("QQuickMenuBar"))
            surface(item, scene);
        if (item->clip()) {
            context.clips.push_back({scene, item});
            if (!item->childItems().isEmpty())
                m_clipping.push_back(item);
        }
        if (item->inherits("QQuickRectangle")) {
            const QColor fill = item->property("color").value<QColor>();
            if (fill.alphaF() * context.opacity > 0.3) {
                QRectF shown = scene;
                for (const Clip &clip : context.clips)
                    shown = shown.intersected(clip.rect);
                m_fills.push_back({item, shown, m_order});
            }
        }
        ++m_order;
        // Drawn in the order of their z, then of the list.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            walk(child, context);
    }

    // A filled surface drawn later over most of the text hides it: a veil
    // over a page that waits, a pop-up over the window.
    bool hidden(const Placed &text) const
    {
        for (const Placed &fill : m_fills) {
            if (fill.order <= text.order || fill.item == text.item || fill.item->isAncestorOf(text.item)
                || text.item->isAncestorOf(fill.item))
                continue;
            const QRectF both = fill.visible.intersected(text.visible);
            if (both.width() * both.height() > 0.8 * text.visible.width() * text.visible.height())
                return true;
        }
        return false;
    }

    void judgeTexts()
    {
        std::vector<Placed> seen;
        for (const Pending &p : m_pending) {
            if (hidden(p.placed))
                continue;
            for (const QString &problem : p.problems)
                add(problem);
            seen.push_back(p.placed);
        }
        m_texts = seen;
    }

    void surface(const QQuickItem *item, const QRectF &scene)
    {
        // A highlighted row shows the accent, not the surface.
        std::vector<QRect> lit;
        collectHighlighted(item, lit);
        const QRect area = scene.toAlignedRect();
        double litArea = 0;
        for (const QRect &r : lit)
            litArea += double(r.intersected(area).width()) * r.intersected(area).height();
        if (litArea > 0.75 * area.width() * area.height())
            return; // hardly any of the surface shows
        const QColor behind = dominant(m_picture, scene.toAlignedRect(), lit);
        if (!behind.isValid())
            return;
        const double l = luminance(behind);
        if (m_look.dark && l > darkSurfaceLuminance)
            add(QStringLiteral("%1 stays light in the dark appearance (%2)").arg(describe(item), behind.name()));
        if (!m_look.dark && l < lightSurfaceLuminance)
            add(QStringLiteral("%1 is dark in the light appearance (%2)").arg(describe(item), behind.name()));
    }

    static void collectHighlighted(const QQuickItem *item, std::vector<QRect> &lit)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->isVisible() && child->property("highlighted").toBool())
                lit.push_back(child->mapRectToScene(QRectF(0, 0, child->width(), child->height())).toAlignedRect());
            collectHighlighted(child, lit);
        }
    }

    void text(QQuickItem *item, const Context &context)
    {
        if (item->property("text").toString().trimmed().isEmpty())
            return;
        const QColor color = item->property("color").value<QColor>();
        const double alpha = color.alphaF() * context.opacity;
        if (alpha < 0.05)
            return;
        const QRectF painted = item->mapRectToScene(letters(item));
        if (painted.isEmpty())
            return;
        QRectF visible = painted.intersected(m_window);
        for (const Clip &clip : context.clips)
            visible = visible.intersected(clip.rect);
        const QString who = describe(item);
        QStringList problems;
        const auto keep = [&] { m_pending.push_back({{item, visible, m_order}, problems}); };

        if (visible.isEmpty()) {
            // Hidden on purpose (another slide of a deck, a row scrolled
            // away) unless only the window, or a list that cannot scroll
            // that way, hides it.
            bool meant = context.scrollsH || context.scrollsV;
            for (const Clip &clip : context.clips)
                meant = meant || !clip.owner->inherits("QQuickFlickable");
            if (!meant)
                add(QStringLiteral("%1 is out of view at %2").arg(who, rectText(painted)));
            return;
        }
        const bool cutH = visible.width() < painted.width() - 1.5;
        const bool cutV = visible.height() < painted.height() - 1.5;
        if ((cutH && !context.scrollsH) || (cutV && !context.scrollsV))
            problems.append(QStringLiteral("%1 is cut: %2 of %3 shows").arg(who, rectText(visible), rectText(painted)));
        if (item->property("truncated").toBool() && !allowed(item, deliberateElisions))
            problems.append(QStringLiteral("%1 is elided").arg(who));

        const double scale = item->mapRectToScene(QRectF(0, 0, 100, 100)).height() / 100;
        const double pixels = QFontInfo(item->property("font").value<QFont>()).pixelSize() * scale;
        if (pixels < legiblePixels - 0.01)
            problems.append(QStringLiteral("%1 is %2 px high, too small to read").arg(who).arg(pixels, 0, 'f', 1));

        // Rich text carries its own colours; a disabled control may be faint.
        const bool rich = item->property("text").toString().contains(QLatin1String("<font"));
        const bool bold = QFontInfo(item->property("font").value<QFont>()).bold();
        const bool large = pixels >= largePixels - 0.01 || (bold && pixels >= largeBoldPixels - 0.01);
        if (item->isEnabled() && !rich && !allowed(item, deliberatelyFaint))
            m_judged.push_back({item, visible, m_order, large ? largeContrastFloor : contrastFloor});
        keep();
    }

    // The contrast a person sees: every text is drawn once more in a colour
    // of its own and once not at all; where it shows, its pixels are
    // compared with what lies behind them.
    void contrasts(QQuickWindow *window)
    {
        std::vector<Placed> texts;
        for (const Placed &text : m_judged) {
            if (!hidden(text))
                texts.push_back(text);
        }
        if (texts.empty())
            return;
        const auto grab = [window] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
        std::vector<double> opacities;
        for (const Placed &text : texts) {
            opacities.push_back(text.item->opacity());
            text.item->setOpacity(0);
        }
        const QImage behind = grab();
        std::vector<QVariant> colors;
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i].item->setOpacity(opacities[i]);
            colors.push_back(texts[i].item->property("color"));
            texts[i].item->setProperty("color", QColor(Qt::magenta));
        }
        const QImage marked = grab();
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i].item->setProperty("color", colors[i]);
        grab();

        for (const Placed &text : texts) {
            const QRect rect = text.visible.toAlignedRect().intersected(m_picture.rect());
            // The smoothed edges of letters blend into what lies behind
            // them: where the letters cover a pixel only in part, the colour
            // they are drawn in is taken back out of the blend, so thin and
            // small letters are judged by their colour, not by their edges.
            std::vector<double> ratios;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QRgb b = behind.pixel(x, y);
                    const QRgb m = marked.pixel(x, y);
                    // How much of the pixel the letters cover, read on the
                    // channel where magenta and the background differ most.
                    const int spans[] = {255 - qRed(b), qGreen(b), 255 - qBlue(b)};
                    const int moved[] = {qRed(m) - qRed(b), qGreen(b) - qGreen(m), qBlue(m) - qBlue(b)};
                    const int c = int(std::max_element(spans, spans + 3) - spans);
                    if (spans[c] < 64 || moved[c] < 0.5 * spans[c])
                        continue;
                    const double cover = double(moved[c]) / spans[c];
                    const QRgb p = m_picture.pixel(x, y);
                    const auto unblend = [cover](int drawn, int back) {
                        return std::clamp(int(std::lround(back + (drawn - back) / cover)), 0, 255);
                    };
                    const QColor letters(unblend(qRed(p), qRed(b)), unblend(qGreen(p), qGreen(b)),
                                         unblend(qBlue(p), qBlue(b)));
                    ratios.push_back(contrast(letters, QColor::fromRgb(b)));
                }
            }
            const size_t glyph = ratios.size();
            const auto faint = size_t(std::count_if(ratios.begin(), ratios.end(), [&](double r) { return r < text.floor; }));
            // No letter shows: something opaque lies over the text.
            if (glyph == 0 || faint < faintShare * glyph)
                continue;
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
            add(QStringLiteral("%1 is faint: %2% of its letters below %3:1 (median %4:1)")
                    .arg(describe(text.item))
                    .arg(qRound(100.0 * faint / glyph))
                    .arg(text.floor, 0, 'f', 1)
                    .arg(ratios[ratios.size() / 2], 0, 'f', 2));
        }
    }

    // The parts a person finds a control by and reads its value from: a
    // slider's track and handle, the indicator of a switch, a choice or a
    // picker, a scroll bar's thumb. A disabled control may be faint.
    void controlParts(QQuickItem *control, const Context &context)
    {
        const auto keep = [&](const char *property, const char *what) {
            auto *part = control->property(property).value<QQuickItem *>();
            if (!part || !part->isVisible() || part->opacity() * context.opacity <= 0.01 || part->width() <= 0
                || part->height() <= 0)
                return;
            QRectF visible = part->mapRectToScene(QRectF(0, 0, part->width(), part->height())).intersected(m_window);
            for (const Clip &clip : context.clips)
                visible = visible.intersected(clip.rect);
            if (!visible.isEmpty())
                m_parts.push_back({{part, visible, m_order, partContrastFloor}, QLatin1String(what), control});
        };
        if (control->inherits("QQuickSlider")) {
            keep("background", "track");
            keep("handle", "handle");
        } else if (control->inherits("QQuickScrollBar") || control->inherits("QQuickScrollIndicator")) {
            keep("contentItem", "thumb");
        } else {
            keep("indicator", "indicator");
        }
    }

    // Each part is drawn once without itself; where it changes the window,
    // its pixels are compared with what lies behind them there (the page,
    // or the track under a handle). Only pixels wholly inside the part are
    // judged, so the smoothing of its edges does not count, unless it is so
    // thin that it has none.
    void partContrasts(QQuickWindow *window)
    {
        const auto grab = [window] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
        const QImage drawn = grab();
        bool changedWindow = false;
        for (const Part &part : m_parts) {
            if (hidden(part.placed))
                continue;
            QQuickItem *item = part.placed.item;
            const double opacity = item->opacity();
            item->setOpacity(0);
            const QImage behind = grab();
            item->setOpacity(opacity);
            changedWindow = true;

            const QRect rect = part.placed.visible.toAlignedRect().intersected(drawn.rect());
            const auto differs = [&](int x, int y) {
                return rect.contains(x, y) && drawn.pixel(x, y) != behind.pixel(x, y);
            };
            std::vector<double> inner;
            std::vector<double> all;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    if (!differs(x, y))
                        continue;
                    const double ratio = contrast(QColor::fromRgb(drawn.pixel(x, y)), QColor::fromRgb(behind.pixel(x, y)));
                    all.push_back(ratio);
                    if (differs(x - 1, y) && differs(x + 1, y) && differs(x, y - 1) && differs(x, y + 1))
                        inner.push_back(ratio);
                }
            }
            std::vector<double> &judged = inner.empty() ? all : inner;
            const QString who = QStringLiteral("the %1 of %2").arg(part.what, describe(part.control));
            if (judged.empty()) {
                add(QStringLiteral("%1 does not show: it draws nothing apart from what lies behind it").arg(who));
                continue;
            }
            const auto faint = size_t(std::count_if(judged.begin(), judged.end(),
                                                    [&](double r) { return r < part.placed.floor; }));
            if (faint < faintShare * judged.size())
                continue;
            std::nth_element(judged.begin(), judged.begin() + judged.size() / 2, judged.end());
            add(QStringLiteral("%1 is faint: %2% of it below %3:1 against what lies behind it (median %4:1)")
                    .arg(who)
                    .arg(qRound(100.0 * faint / judged.size()))
                    .arg(part.placed.floor, 0, 'f', 1)
                    .arg(judged[judged.size() / 2], 0, 'f', 2));
        }
        if (changedWindow)
            grab();
    }

    static const QQuickItem *popupOf(const QQuickItem *item)
    {
        for (; item; item = item->parentItem()) {
            if (item->inherits("QQuickPopupItem"))
                return item;
        }
        return nullptr;
    }

    // Two texts drawn over each other are unreadable both.
    void overlaps()
    {
        for (size_t i = 0; i < m_texts.size(); ++i) {
            for (size_t j = i + 1; j < m_texts.size(); ++j) {
                const QRectF a = m_texts[i].visible.adjusted(2, 3, -2, -3);
                const QRectF b = m_texts[j].visible.adjusted(2, 3, -2, -3);
                const QRectF both = a.intersected(b);
                // A pop-up lies over the page on purpose.
                if (popupOf(m_texts[i].item) != popupOf(m_texts[j].item))
                    continue;
                if (both.width() > 2 && both.height() > 2)
                    add(QStringLiteral("%1 overlaps %2").arg(describe(m_texts[i].item), describe(m_texts[j].item)));
            }
        }
    }

    // What a clipping item holds is hidden for one drawing; any pixel that
    // changes outside the item was drawn by its content where it does not
    // belong.
    void spills(QQuickWindow *window)
    {
        const auto grab = [window] { return window->grabWindow().convertToFormat(QImage::Format_RGB32); };
        for (QQuickItem *area : m_clipping) {
            const QRect inside = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()))
                                     .toAlignedRect()
                                     .adjusted(-1, -1, 1, 1);
            const QImage before = grab();
            std::vector<std::pair<QQuickItem *, double>> kept;
            for (QQuickItem *child : area->childItems()) {
                kept.emplace_back(child, child->opacity());
                child->setOpacity(0);
            }
            const QImage without = grab();
            for (const auto &[child, opacity] : kept)
                child->setOpacity(opacity);
            const QImage after = grab();
            QRect spilled;
            int count = 0;
            for (int y = 0; y < without.height(); ++y) {
                for (int x = 0; x < without.width(); ++x) {
                    // Pixels that change between drawings by themselves
                    // (something moving) say nothing.
                    if (inside.contains(x, y) || before.pixel(x, y) != after.pixel(x, y)
                        || !apart(without.pixel(x, y), before.pixel(x, y)))
                        continue;
                    spilled |= QRect(x, y, 1, 1);
                    ++count;
                }
            }
            if (count > 0)
                add(QStringLiteral("what %1 holds draws outside it: %2 pixels at %3").arg(describe(area)).arg(count).arg(rectText(spilled)));
        }
    }

    // The renderer draws again only what changed; what an item once drew
    // where it did not belong stays on screen until the whole window is
    // drawn anew. A resize draws it whole: what differs then was left over.
    void leftovers(QQuickWindow *window)
    {
        const auto redraw = [window] {
            const QSize size = window->size();
            window->resize(size + QSize(1, 0));
            window->grabWindow();
            window->resize(size);
            return window->grabWindow().convertToFormat(QImage::Format_RGB32);
        };
        const QImage once = redraw();
        const QImage twice = redraw();
        const int w = std::min(once.width(), m_picture.width());
        const int h = std::min(once.height(), m_picture.height());
        std::vector<char> differs(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                differs[size_t(y) * w + x] =
                    once.pixel(x, y) == twice.pixel(x, y) && apart(once.pixel(x, y), m_picture.pixel(x, y));
            }
        }
        // Only patches count: a line redrawn a pixel aside (the layout
        // after a resize rounds a little differently) is no leftover.
        QRect left;
        int count = 0;
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                bool patch = true;
                for (int dy = -1; dy <= 1 && patch; ++dy) {
                    for (int dx = -1; dx <= 1 && patch; ++dx)
                        patch = differs[size_t(y + dy) * w + x + dx];
                }
                if (patch) {
                    left |= QRect(x, y, 1, 1);
                    ++count;
                }
            }
        }
        if (count > 0)
            add(QStringLiteral("%1 pixels at %2 change when the window is drawn anew: something draws where it does "
                               "not belong (outside its clip, or left from an earlier drawing)")
                    .arg(count)
                    .arg(rectText(left)));
    }

    void mustShow()
    {
        for (const QString &name : m_look.mustShow) {
            QQuickItem *item = find(m_look.window->contentItem(), name);
            if (!item) {
                add(QStringLiteral("%1 is missing").arg(name));
                continue;
            }
            const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QRectF visible = scene.intersected(m_window);
            bool shown = item->width() > 0 && item->height() > 0;
            for (const QQuickItem *up = item; up; up = up->parentItem()) {
                shown = shown && up->isVisible() && up->opacity() > 0.01;
                if (up->clip())
                    visible = visible.intersected(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())));
            }
            if (!shown || visible.width() < scene.width() - 1 || visible.height() < scene.height() - 1)
                add(QStringLiteral("%1 is not wholly in view without scrolling (%2 of %3 shows)")
                        .arg(name, rectText(visible), rectText(scene)));
        }
    }

    static QQuickItem *find(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = find(child, name))
                return found;
        }
        return nullptr;
    }

    QStringList found;

private:
    void add(const QString &problem)
    {
        if (!found.contains(problem))
            found.append(problem);
    }

    const Look &m_look;
    const QImage &m_picture;
    QRectF m_window;
    struct Pending
    {
        Placed placed;
        QStringList problems;
    };
    std::vector<Pending> m_pending;
    std::vector<Placed> m_texts;
    std::vector<Placed> m_judged;
    std::vector<Placed> m_fills;
    struct Part
    {
        Placed placed;
        QString what;
        const QQuickItem *control;
    };
    std::vector<Part> m_parts;
    int m_order = 0;
    std::vector<QQuickItem *> m_clipping;
};

} // namespace

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList problems(const Look &look)
{
    if (!look.window)
        return {QStringLiteral("no window to look at")};
    const QImage picture =
        (look.picture.isNull() ? look.window->grabWindow() : look.picture).convertToFormat(QImage::Format_RGB32);
    Walker walker(look, picture);
    walker.walk(look.window->contentItem(), {});
    walker.judgeTexts();
    walker.overlaps();
    walker.contrasts(look.window);
    walker.partContrasts(look.window);
    walker.mustShow();
    walker.spills(look.window);
    walker.leftovers(look.window);
    return walker.found;
}

} // namespace ViewCheck
