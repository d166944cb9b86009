/*
 * Chooses between the desktop's own palette and a built-in light or dark one, and sets the choice
 * on the application. The desktop palette is stored at construction, before the first change, and
 * each later choice starts from that copy. Going back to no preference therefore restores it.
 */
#include "shell/DesktopAppearance.h"

#include "design/Colors.h"

#include <QGuiApplication>

namespace {

QPalette plain(bool dark)
{
    const QColor window = dark ? QColor(0x24, 0x24, 0x24) : QColor(0xEF, 0xEF, 0xEF);
    const QColor text = dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x10, 0x10, 0x10);
    const QColor base = dark ? QColor(0x1A, 0x1A, 0x1A) : QColor(0xFF, 0xFF, 0xFF);
    // QPalette derives its other roles from this one colour; the calls below then replace the ones
    // that need exact values.
    QPalette palette(window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Mid, dark ? QColor(0x80, 0x80, 0x80) : QColor(0x70, 0x70, 0x70));
    return palette;
}

} // namespace

DesktopAppearance::DesktopAppearance(ColorSchemeSource &source)
    : m_desktop(QGuiApplication::palette())
{
    // The handler is set before the current scheme is read, so a change between the two is not
    // missed.
    source.setChangeHandler([this](ColorScheme scheme) { apply(scheme); });
    if (const std::optional<ColorScheme> scheme = source.current())
        apply(*scheme);
}

QPalette DesktopAppearance::paletteFor(ColorScheme scheme, const QPalette &desktop)
{
    if (scheme == ColorScheme::noPreference)
        return desktop;
    const bool dark = scheme == ColorScheme::dark;
    // A dark desktop palette with dark preferred is kept with its own colours; with light
    // preferred it gives way to the plain light one.
    return isDarkPalette(desktop) == dark ? desktop : plain(dark);
}

void DesktopAppearance::apply(ColorScheme scheme)
{
    QGuiApplication::setPalette(paletteFor(scheme, m_desktop));
}
