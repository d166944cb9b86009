#pragma once

#include "platform/ColorScheme.h"

#include <QPalette>

// Makes the application's light or dark appearance follow the desktop's
// colour-scheme preference: a stated preference sets the application
// palette (which every token and drawing reads); no preference, or no
// portal, leaves the desktop's own palette to tell.
class DesktopAppearance
{
public:
    // Applies the current preference and follows its changes. Not owned;
    // the source must outlive this object.
    explicit DesktopAppearance(ColorSchemeSource &source);

    // The palette for a preference, given the desktop's own palette: kept
    // when it already has the preferred tone, else a plain one of that tone.
    static QPalette paletteFor(ColorScheme scheme, const QPalette &desktop);

private:
    void apply(ColorScheme scheme);

    QPalette m_desktop;
};
