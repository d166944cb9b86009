#pragma once

#include "shell/DesktopAppearance.h"

#include <QGuiApplication>
#include <QPalette>

// Sets the application's palette for a dark or a light preference on a light
// desktop, through the application's own rule, so a picture shows what a
// user who asks for that appearance sees.
inline void preferAppearance(bool dark)
{
    static const QPalette desktop = QGuiApplication::palette();
    QGuiApplication::setPalette(DesktopAppearance::paletteFor(dark ? ColorScheme::dark : ColorScheme::light, desktop));
}
