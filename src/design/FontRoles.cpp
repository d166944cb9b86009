/*
 * Passes each type role straight to the Font functions, and sets absolute letter spacing on a copy
 * so that the caller's font stays unchanged.
 */
#include "design/FontRoles.h"

#include "design/Font.h"

QFont FontRoles::display(double size, bool black) const
{
    return Font::display(size, black);
}

QFont FontRoles::body(double size, bool bold) const
{
    return Font::body(size, bold);
}

QFont FontRoles::mono(double size, bool medium) const
{
    return Font::mono(size, medium);
}

QFont FontRoles::tracked(const QFont &font, double spacing) const
{
    QFont out = font;
    out.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return out;
}
