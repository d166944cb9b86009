/*
 * Forwards the type roles to the Font functions, while letter spacing goes onto a copy, leaving
 * the font passed in as it was.
 */
#include "design/FontsQml.h"

#include "design/Font.h"

QFont FontsQml::display(double size, bool black) const
{
    return Font::display(size, black);
}

QFont FontsQml::body(double size, bool bold) const
{
    return Font::body(size, bold);
}

QFont FontsQml::mono(double size, bool medium) const
{
    return Font::mono(size, medium);
}

QFont FontsQml::tracked(const QFont &font, double spacing) const
{
    QFont out = font;
    out.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return out;
}
