#include "design/Font.h"

#include <QtMath>

namespace Font {
namespace {

QFont face(const QString &family, QFont::Weight weight, double size)
{
    QFont font(family);
    font.setWeight(weight);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    // Qt takes whole pixel sizes only; a fractional size rounds to the
    // nearest one.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

} // namespace

QFont display(double size, bool black)
{
    return face(QStringLiteral("Big Shoulders Display"), black ? QFont::Black : QFont::Bold, size);
}

QFont body(double size, bool bold)
{
    return face(QStringLiteral("Atkinson Hyperlegible"), bold ? QFont::Bold : QFont::Normal, size);
}

QFont mono(double size, bool medium)
{
    QFont font = face(QStringLiteral("IBM Plex Mono"), medium ? QFont::Medium : QFont::Normal, size);
    font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    return font;
}

} // namespace Font
